// The double nearest to a decimal number, correctly rounded (ties to even) for
// any number of digits, with subnormals and signed zeros below the range and
// "out of range" from the largest finite double's rounding boundary on. Integer
// arithmetic, except one IEEE division or multiplication of exact doubles
// where the build rounds each double operation once (no excess precision);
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

// Up to 19 digits always fit 64 bits.
inline constexpr std::size_t fast_digits = 19;

// 5^27 < 2^64 < 5^28: the powers of five that fit a single word, as the
// one-word product and quotient of word_to_double need.
inline constexpr int fast_power_limit = 27;

// The same for a number of at most 19 digits given as their value w (below
// 10^19), with power from -fast_power_limit to fast_power_limit: never out of
// range.
conversion_result word_to_double(std::uint64_t w, int power, bool negative);

}  // namespace loan
