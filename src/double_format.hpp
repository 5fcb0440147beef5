// The IEEE 754 double (binary64) as bits: where the sign, the exponent field and
// the fraction lie, and the one correctly rounded way this program builds a
// double from a wider significand. Every unit that takes a double apart or
// assembles one names the fields through here. No other formats.
#pragma once

#include <bit>
#include <cstdint>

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

// The double nearest to (significand + fraction) * 2^(exponent - 63), where
// `significand` has its top bit set and `sticky` says whether a nonzero
// fraction below its lowest bit was cut off. Ties go to even; results below the
// normal range keep only a subnormal's bits, rounded once; results beyond the
// largest finite double become infinity.
double nearest_double(bool negative, std::uint64_t significand, int exponent, bool sticky);

}  // namespace loan::double_format
