// The IEEE 754 double (binary64) as bits: where the sign, the exponent field and
// the fraction lie, the one correctly rounded way this program builds a double
// from a wider significand, and whether this build's own double operations
// may be trusted to round once. Every unit that takes a double apart or
// assembles one names the fields through here. No other formats.
#pragma once

#include <bit>
#include <cassert>
#include <cfloat>
#include <cstdint>

// Whether this build may compute with the processor's double operations, each
// rounding its exact result once to nearest: never with excess precision
// (FLT_EVAL_METHOD != 0, as on 32-bit x87), with value-changing optimisations,
// or when only portable integer arithmetic is wanted.
#if FLT_EVAL_METHOD == 0 && !defined(__FAST_MATH__) && !defined(LOAN_PROJECTION_PORTABLE_ARITHMETIC)
#define LOAN_PROJECTION_DOUBLE_OPERATIONS_ROUND_ONCE 1
#else
#define LOAN_PROJECTION_DOUBLE_OPERATIONS_ROUND_ONCE 0
#endif

namespace loan::double_format {

inline constexpr int fraction_bits = 52;
// With the leading one that normal doubles leave implicit.
inline constexpr int significand_bits = fraction_bits + 1;
inline constexpr int exponent_bias = 1023;
inline constexpr std::uint64_t exponent_field_mask = 0x7ff;  // all ones: infinity or NaN
// value = 1.fraction * 2^exponent for normal doubles.
inline constexpr int max_exponent = exponent_bias;
inline constexpr int min_normal_exponent = 1 - exponent_bias;
// Subnormals are fraction * 2^lowest_bit_exponent: 2^-1074 is the smallest double.
inline constexpr int lowest_bit_exponent = min_normal_exponent - fraction_bits;

inline constexpr std::uint64_t sign_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
inline constexpr std::uint64_t implicit_bit = std::uint64_t{1} << fraction_bits;
inline constexpr std::uint64_t infinity_bits = exponent_field_mask << fraction_bits;
// The quiet NaN with an empty payload; its sign is set separately.
inline constexpr std::uint64_t quiet_nan_bits = infinity_bits | (implicit_bit >> 1);

inline constexpr std::uint64_t bits_of(double value) { return std::bit_cast<std::uint64_t>(value); }
inline constexpr int exponent_field(std::uint64_t bits)
{
    return static_cast<int>((bits >> fraction_bits) & exponent_field_mask);
}
inline constexpr bool is_negative(std::uint64_t bits) { return (bits & sign_bit) != 0; }

// A finite double as an integer times a power of two, with the implicit one
// made explicit: value = significand * 2^exponent (sign aside). Zero has a zero
// significand; subnormals are not normalised.
struct integer_form {
    std::uint64_t significand;
    int exponent;
};

inline constexpr integer_form integer_form_of(std::uint64_t bits)
{
    const int field = exponent_field(bits);
    if (field == 0) return {bits & fraction_mask, lowest_bit_exponent};
    return {(bits & fraction_mask) | implicit_bit, field - exponent_bias - fraction_bits};
}

// A 64-bit significand keeps this many bits below a double's 53.
inline constexpr int extra_bits = 64 - significand_bits;

// The top 53 of the 64 bits of `significand` (top bit set), rounded to nearest
// with ties to even, where `sticky` says that a nonzero fraction below bit 0
// was cut off. 2^53 when the rounding carries out of the 53 bits.
inline std::uint64_t rounded_significand(std::uint64_t significand, bool sticky)
{
    assert(significand >> 63 == 1);
    constexpr std::uint64_t half = std::uint64_t{1} << (extra_bits - 1);
    const std::uint64_t kept = significand >> extra_bits;
    const std::uint64_t rest = significand & (2 * half - 1);
    const bool up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
    return kept + (up ? 1 : 0);
}

// Below the normal range and beyond the largest double: rounded once to a
// subnormal's fewer bits, or infinity.
double nearest_double_outside_normal_range(bool negative, std::uint64_t significand, int exponent, bool sticky);

// The double nearest to (significand + fraction) * 2^(exponent - 63), where
// `significand` has its top bit set and `sticky` says whether a nonzero
// fraction below its lowest bit was cut off. Ties go to even; results below the
// normal range keep only a subnormal's bits, rounded once; results beyond the
// largest finite double become infinity. The one way this program makes a
// double from a wider significand.
inline double nearest_double(bool negative, std::uint64_t significand, int exponent, bool sticky)
{
    assert(significand >> 63 == 1);
    if (exponent < min_normal_exponent || exponent > max_exponent) {
        return nearest_double_outside_normal_range(negative, significand, exponent, sticky);
    }
    // The rounded significand carries the leading one at the implicit bit's
    // place, so adding it to the field one below the exponent's lands on the
    // right field: a rounding up to 2^53 moves to the next binade, and past the
    // largest exponent to the infinity pattern.
    const auto field = static_cast<std::uint64_t>(exponent + exponent_bias - 1);
    const std::uint64_t sign = negative ? sign_bit : 0;
    return std::bit_cast<double>(sign | ((field << fraction_bits) + rounded_significand(significand, sticky)));
}

}  // namespace loan::double_format
