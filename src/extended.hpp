// Binary floating point with a 64-bit significand, computed in software so that
// every platform and compiler gives the same bits. Each operation rounds its exact
// result once to 64 significant bits (nearest, ties to even); to_double rounds that
// to a double (nearest, ties to even, subnormals, overflow to infinity). The
// exponent range is wider than any double computation can reach, so nothing
// overflows or underflows inside this type; there are no traps or status flags.
#pragma once

#include <cstdint>

namespace loan {

enum class extended_class : std::uint8_t { zero, finite, infinite, nan };

// value = (negative ? -1 : 1) * significand * 2^(exponent - 63) for finite
// values, whose significand always has its top bit set.  Zero, infinity and NaN
// carry only their sign (a NaN's sign is not meaningful).
struct extended {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
    bool negative = false;
    extended_class kind = extended_class::zero;
};

// A 128-bit unsigned product, high and low words.
struct wide_product {
    std::uint64_t high;
    std::uint64_t low;
};

// The exact 128-bit product of two 64-bit words. Uses the compiler's 128-bit
// integer where it has one, unless LOAN_PROJECTION_PORTABLE_ARITHMETIC is defined.
wide_product multiply_wide(std::uint64_t a, std::uint64_t b);
// The same product from 32-bit halves only; always available, so it can be
// checked against the fast path on any compiler.
wide_product multiply_wide_portable(std::uint64_t a, std::uint64_t b);

// Exact: every double, subnormals included, is representable.
extended to_extended(double value);
extended add(extended a, extended b);
extended subtract(extended a, extended b);
extended multiply(extended a, extended b);
double to_double(extended value);

// Bitwise identity, so that tests can compare results exactly.
bool same_bits(extended a, extended b);

}  // namespace loan
