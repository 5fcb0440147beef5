// The projection table as text: heading, rule and one line per length of study,
// each field right-aligned in its width and written whole when longer, so a
// long amount moves the rest of its row right instead of being cut. Lines come
// without their line ends, in fixed storage; the caller writes them. The texts
// of the amounts come from amount_text; this unit only places them.
#pragma once

#include <cstddef>
#include <limits>
#include <string_view>

#include "amount_text.hpp"
#include "fixed_text.hpp"
#include "projection.hpp"

namespace loan {

inline constexpr std::string_view table_heading = " Study Years   Graduation Debt  Payment Years ";
inline constexpr std::string_view table_rule = "----------------------------------------------";

inline constexpr std::size_t study_years_width = 6;
inline constexpr std::size_t graduation_debt_width = 20;
inline constexpr std::size_t payment_years_width = 15;

// A whole number's text: a minus sign and up to ten digits.
inline constexpr std::size_t max_whole_number_length = std::numeric_limits<int>::digits10 + 2;
inline constexpr std::size_t max_row_length = max_whole_number_length + max_amount_text_length + payment_years_width;

using row_line = fixed_text<max_row_length>;

row_line row_text(const projection_row& row);

}  // namespace loan
