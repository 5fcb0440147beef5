/*
 * Builds a table row by appending its three fields to one row_line, each padded on the left to its
 * column's width.
 */
#include "projection_table.hpp"

#include <climits>

namespace loan {

namespace {

static_assert(std::numeric_limits<int>::digits10 == 9 && INT_MIN == -2147483647 - 1,
              "a whole number's text fits max_whole_number_length");
// Keeps the last column wide enough for any int, so a year count can't push the row's end to the
// right.
static_assert(payment_years_width >= max_whole_number_length);

void append_right_aligned(row_line& line, std::string_view text, std::size_t width)
{
    // The test must come before the subtraction: both sizes are unsigned, so a longer text would
    // wrap to a huge count of spaces.
    if (text.size() < width) line.append(width - text.size(), ' ');
    line.append(text);
}

void append_whole_number(row_line& line, int value, std::size_t width)
{
    fixed_text<max_whole_number_length> text;
    // Digits of the magnitude, in unsigned arithmetic so that INT_MIN has one.
    unsigned magnitude = value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char reversed[max_whole_number_length];
    std::size_t n = 0;
    // Digits come out lowest first, so -120 is stored as 0, 2, 1 and read backwards after the
    // sign. Testing at the end gives zero its one digit.
    do {
        reversed[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text.push_back('-');
    while (n > 0) text.push_back(reversed[--n]);
    append_right_aligned(line, text.view(), width);
}

}  // namespace

row_line row_text(const projection_row& row)
{
    row_line line;
    append_whole_number(line, row.study_years, study_years_width);
    append_right_aligned(line, amount_text(row.graduation_debt).view(), graduation_debt_width);
    append_whole_number(line, row.payment_years, payment_years_width);
    return line;
}

}  // namespace loan
