#include "projection_table.hpp"

#include <climits>
#include <cmath>
#include <cstring>

#include "digit_text.hpp"

namespace loan {

namespace {

static_assert(std::numeric_limits<int>::digits10 == 9 && INT_MIN == -2147483647 - 1,
              "a whole number's text fits max_whole_number_length");
static_assert(payment_years_width >= max_whole_number_length);

void append_right_aligned(row_line& line, std::string_view text, std::size_t width)
{
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

void append_whole_number(row_line& line, int value, std::size_t width)
{
    // Digits of the magnitude, in unsigned arithmetic so that INT_MIN has one.
    const unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char text[max_whole_number_length];
    char* start = put_digits(magnitude, text + sizeof text);
    if (value < 0) *--start = '-';
    append_right_aligned(line, std::string_view(start, static_cast<std::size_t>(text + sizeof text - start)), width);
}

}  // namespace

row_line row_text(const projection_row& row)
{
    row_line line;
    // The common row, whose three texts fit their fields, is written straight
    // into place: spaces, then each text ending at its field's end.
    constexpr std::size_t debt_end = study_years_width + graduation_debt_width;
    constexpr std::size_t line_length = debt_end + payment_years_width;
    static_assert(line_length <= max_row_length);
    constexpr int field_limit = 100'000;  // five digits fit either whole-number field
    constexpr double debt_limit = 1e16;   // a sign, 16 digits and .00 fit 20 characters
    if (row.study_years >= 0 && row.study_years < field_limit && row.payment_years >= 0 &&
        row.payment_years < field_limit && std::fabs(row.graduation_debt) < debt_limit) {
        char* const start = line.data();
        std::memset(start, ' ', line_length);
        put_digits(static_cast<unsigned>(row.study_years), start + study_years_width);
        put_small_amount(row.graduation_debt, start + debt_end);
        put_digits(static_cast<unsigned>(row.payment_years), start + line_length);
        line.length = line_length;
        return line;
    }
    append_whole_number(line, row.study_years, study_years_width);
    append_right_aligned(line, amount_text(row.graduation_debt).view(), graduation_debt_width);
    append_whole_number(line, row.payment_years, payment_years_width);
    return line;
}

}  // namespace loan
