// The projection table as text: heading, rule and one row per length of study,
// and the texts of whole numbers and amounts. Amounts are the exact value of the
// double rounded to cents (ties to even) below 10^19; from 10^19 on at most 20
// significant digits followed by zeros, in exponent form beyond 40 digits.
// Fields are right-aligned and grow rather than truncate.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "byte_streams.hpp"
#include "projection.hpp"

namespace loan {

inline constexpr std::string_view table_heading = " Study Years   Graduation Debt  Payment Years ";
inline constexpr std::string_view table_rule = "----------------------------------------------";

inline constexpr std::size_t study_years_width = 6;
inline constexpr std::size_t graduation_debt_width = 20;
inline constexpr std::size_t payment_years_width = 15;

std::string whole_number_text(int value);
std::string amount_text(double value);
// Spaces before the text up to width; a longer text is returned whole.
std::string right_aligned(std::string_view text, std::size_t width);

// A line end (closing the prompt's line), the heading and the rule.
void write_table_start(byte_writer& output);
void write_row(byte_writer& output, const projection_row& row);

}  // namespace loan
