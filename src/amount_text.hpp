// An amount as text: the exact value of the double rounded to cents (ties to
// even), a full stop as decimal point, no grouping, a minus sign only when the
// rounded value is not zero. From 10^19 on, at most 20 significant digits
// followed by zeros, and exponent form beyond 40 digits; non-finite values are
// +INF, -INF, +NAN or -NAN. No padding: the table aligns the text.
#pragma once

#include <string>

namespace loan {

std::string amount_text(double value);

// floor(log10(2^e)) for |e| <= 1650, in integer arithmetic: 78913 / 2^18 is
// log10(2) to enough digits that the floor is exact over that range.
constexpr int floor_log10_pow2(int e) { return (e * 78913) >> 18; }

}  // namespace loan
