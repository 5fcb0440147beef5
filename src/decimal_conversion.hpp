// The double nearest to a decimal number, correctly rounded (ties to even) for
// any number of digits, with subnormals and signed zeros below the range and
// "out of range" from the largest finite double's rounding boundary on. Integer
// arithmetic only, so no floating-point mode or excess precision can touch it;
// memory is bounded by the number of digits the caller keeps.
#pragma once

#include <cstdint>
#include <string_view>

namespace loan {

// Digits of at most this many are converted; the number scanner keeps no more
// than 801 (800 and a digit that stands for the rest).
inline constexpr std::size_t max_conversion_digits = 801;

enum class conversion_status { number, out_of_range };

struct conversion_result {
    conversion_status status;
    double value;
};

// value = digits * 10^power, negated when `negative`. `digits` are ASCII
// decimal digits without leading zeros (empty for zero), at most
// max_conversion_digits of them.
conversion_result decimal_to_double(std::string_view digits, std::int64_t power, bool negative);

}  // namespace loan
