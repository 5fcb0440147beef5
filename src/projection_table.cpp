#include "projection_table.hpp"

#include "amount_text.hpp"

namespace loan {

std::string whole_number_text(int value) { return std::to_string(value); }

std::string right_aligned(std::string_view text, std::size_t width)
{
    std::string padded(width > text.size() ? width - text.size() : 0, ' ');
    padded += text;
    return padded;
}

void write_table_start(byte_writer& output)
{
    output.end_line();
    output.write(table_heading);
    output.end_line();
    output.write(table_rule);
    output.end_line();
}

void write_row(byte_writer& output, const projection_row& row)
{
    output.write(right_aligned(whole_number_text(row.study_years), study_years_width));
    output.write(right_aligned(amount_text(row.graduation_debt), graduation_debt_width));
    output.write(right_aligned(whole_number_text(row.payment_years), payment_years_width));
    output.end_line();
}

}  // namespace loan
