// An amount as text: the exact value of the double rounded to cents (ties to
// even), a full stop as decimal point, no grouping, a minus sign only when the
// rounded value is not zero. From 10^19 on, at most 20 significant digits
// followed by zeros, and exponent form beyond 40 digits; non-finite values are
// +INF, -INF, +NAN or -NAN. No padding: the table aligns the text.
#pragma once

#include <cstddef>

#include "big_integer.hpp"
#include "digit_text.hpp"
#include "fixed_text.hpp"

namespace loan {

// The longest text: a sign, 40 digits with the point, "e+" and a three-digit
// exponent.
inline constexpr std::size_t max_amount_text_length = 1 + 41 + 2 + 3;

using amount_chars = fixed_text<max_amount_text_length>;

amount_chars amount_text(double value);

// Below this magnitude the text is exact: a sign, up to 19 digits, the point
// and two decimals.
inline constexpr double small_amount_limit = 1e19;
// The room put_small_amount takes at most, whatever the value: a sign, the
// digits of any 64-bit whole part, the point and two decimals.
inline constexpr std::size_t max_small_amount_length = 1 + max_whole_number_digits + 3;

// For |value| < small_amount_limit: the same text as amount_text, written so
// that it ends just before `end`; returns where it starts. For writing it
// straight into its place in a line. Any other value gives a wrong text, but
// never more than max_small_amount_length characters.
char* put_small_amount(double value, char* end);

// The text of an exact value that need not be a double, such as a sum of
// doubles: (-1)^negative * magnitude * 2^exponent, rounded and laid out by the
// same rules. From 10^19 on the digits are kept as for a double of the same
// binary exponent, the bits below the point counting towards the rounding. For
// a value that is a double, the same text as amount_text.
amount_chars exact_amount_text(bool negative, const big_integer& magnitude, int exponent);

// floor(log10(2^e)) for |e| <= 1650: 78913 / 2^18 is log10(2) to enough digits
// that the floor is exact over that range (tested over all of it). The shift
// of a negative product rounds towards minus infinity, as C++20 defines it.
// The amounts use it for the binary exponent of a whole part from 10^19 up:
// from 63 to 1023 for a double, and to 1100 for an exact sum (below 2^2175
// units of 2^-1074), well inside that range.
constexpr int floor_log10_pow2(int e) { return (e * 78913) >> 18; }

}  // namespace loan
