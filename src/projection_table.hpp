// The projection table's layout: heading, rule and one row per length of study,
// each field right-aligned in its width and written whole when longer, so a
// long amount moves the rest of its row right instead of being cut. The texts
// of the amounts come from amount_text; this unit only places them.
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
// Spaces before the text up to width; a longer text is returned whole.
std::string right_aligned(std::string_view text, std::size_t width);

// A line end (closing the prompt's line), the heading and the rule.
void write_table_start(byte_writer& output);
void write_row(byte_writer& output, const projection_row& row);

}  // namespace loan
