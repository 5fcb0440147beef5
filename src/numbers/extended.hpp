// Binary floating point with a 64-bit significand, computed in software so that
// every platform and compiler gives the same bits. Each operation rounds its exact
// result once to 64 significant bits (nearest, ties to even); to_double rounds that
// to a double (nearest, ties to even, subnormals, overflow to infinity). The
// exponent range is wider than any double computation can reach, so nothing
// overflows or underflows inside this type; there are no traps or status flags.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

#include "double_format.hpp"
#include "wide_integer.hpp"

namespace loan {

enum class extended_class : std::uint8_t { zero, finite, infinite, nan };

// value = (negative ? -1 : 1) * significand * 2^(exponent - 63) for finite
// values, whose significand always has its top bit set. Zero, infinity and NaN
// carry only their sign. A NaN operand passes through with its sign (the first
// one when both are NaN); an invalid operation (infinity minus infinity, zero
// times infinity) gives the negative NaN, as the x87 unit does.
struct extended {
    std::uint64_t significand = 0;
    std::int32_t exponent = 0;
    bool negative = false;
    extended_class kind = extended_class::zero;
};

// The operations below are defined here, inline, because the projection's
// innermost loop consists of them: finite operands and results in the double
// range take the inline path, everything else (zeros, infinities, NaN,
// subnormal doubles, overflow) the out-of-line one in extended.cpp.
namespace detail {

inline constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

extended to_extended_rare(double value);
extended add_rare(extended a, extended b);
extended multiply_rare(extended a, extended b);
// Zero, infinity or NaN.
double special_to_double(extended value);

// Rounds (high:low) * 2^bit0_exponent, plus a nonzero fraction below bit 0
// when sticky is set, to 64 significant bits. (high:low) is not zero.
inline extended round_to_64(bool negative, std::uint64_t high, std::uint64_t low, std::int32_t bit0_exponent,
                            bool sticky)
{
    assert((high | low) != 0);
    if (high == 0) {  // after a cancellation: move up a whole word first
        high = low;
        low = 0;
        bit0_exponent -= 64;
    }
    // high is nonzero, so fewer than 64 leading zeros; the mask says so to
    // tools, and keeps the shifts defined whatever the caller passes.
    const int shift = std::countl_zero(high) & 63;
    if (shift > 0) {
        high = (high << shift) | (low >> (64 - shift));
        low <<= shift;
    }
    std::int32_t exponent = 127 + bit0_exponent - shift;
    const bool above_half = low > top_bit || (low == top_bit && sticky);
    const bool tie = low == top_bit && !sticky;
    if (above_half || (tie && (high & 1) != 0)) {
        ++high;
        if (high == 0) {  // carry out of the significand into the exponent
            high = top_bit;
            ++exponent;
        }
    }
    return {high, exponent, negative, extended_class::finite};
}

}  // namespace detail

// Exact: every double, subnormals included, is representable.
inline extended to_extended(double value)
{
    using namespace double_format;
    const std::uint64_t bits = bits_of(value);
    const int field = exponent_field(bits);
    if (field == 0 || field == exponent_field_mask) return detail::to_extended_rare(value);
    // The fraction moved to the top, below the now explicit leading one.
    return {(bits << (63 - fraction_bits)) | detail::top_bit, field - exponent_bias, is_negative(bits),
            extended_class::finite};
}

inline extended add(extended a, extended b)
{
    if (a.kind != extended_class::finite || b.kind != extended_class::finite) return detail::add_rare(a, b);
    if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) std::swap(a, b);

    // The smaller operand aligned below the larger one in 128 bits; sticky
    // records any of its bits shifted out past the end.
    const std::int32_t distance = a.exponent - b.exponent;
    std::uint64_t small_high = 0;
    std::uint64_t small_low = 0;
    bool sticky = false;
    if (distance == 0) {
        small_high = b.significand;
    } else if (distance < 64) {
        small_high = b.significand >> distance;
        small_low = b.significand << (64 - distance);
    } else if (distance < 128) {
        small_low = b.significand >> (distance - 64);
        sticky = distance > 64 && (b.significand << (128 - distance)) != 0;
    } else {
        sticky = true;
    }
    std::int32_t bit0_exponent = a.exponent - 127;

    if (a.negative == b.negative) {
        std::uint64_t high = a.significand + small_high;
        std::uint64_t low = small_low;
        if (high < a.significand) {  // carry out of 128 bits: keep the top 128
            sticky = sticky || (low & 1) != 0;
            low = (low >> 1) | (high << 63);
            high = (high >> 1) | detail::top_bit;
            ++bit0_exponent;
        }
        return detail::round_to_64(a.negative, high, low, bit0_exponent, sticky);
    }
    // When bits were shifted out, the exact difference lies strictly between
    // big - small - 1 and big - small (in units of bit 0); the sticky flag then
    // stands for the fraction above the lower bound.
    std::uint64_t low = std::uint64_t{0} - small_low;
    std::uint64_t high = a.significand - small_high - (small_low != 0 ? 1 : 0);
    if (sticky) {
        if (low == 0) --high;
        --low;
    }
    if ((high | low) == 0) return {0, 0, false, extended_class::zero};  // x - x is +0
    return detail::round_to_64(a.negative, high, low, bit0_exponent, sticky);
}

inline extended subtract(extended a, extended b)
{
    // A NaN operand keeps its sign; only numbers are negated.
    if (b.kind != extended_class::nan) b.negative = !b.negative;
    return add(a, b);
}

inline extended multiply(extended a, extended b)
{
    if (a.kind != extended_class::finite || b.kind != extended_class::finite) return detail::multiply_rare(a, b);
    const wide_product p = multiply_wide(a.significand, b.significand);
    return detail::round_to_64(a.negative != b.negative, p.high, p.low, a.exponent + b.exponent - 126, false);
}

// The exact quotient by a whole number from 1 to 2^32 - 1, rounded once to 64
// bits. The divisor is positive, so a quotient keeps the dividend's sign, and
// zero, infinity and NaN divided by it are themselves.
inline extended divide(extended dividend, std::uint32_t divisor)
{
    assert(divisor != 0);
    if (dividend.kind != extended_class::finite) return dividend;
    // With m the significand and d the divisor, the value is
    // (m * 2^64 / d) * 2^(exponent - 127). Its two words: the whole part
    // m / d, and the 64 bits below it, (rest * 2^64) / d for the whole part's
    // remainder rest < d. The 128-by-64 division wants the divisor's top bit
    // set: both operands shifted by the divisor's leading zeros, rest still
    // below the divisor; its quotient is unchanged and its remainder is
    // r * 2^shift for the true remainder r.
    //
    // Exact to the last bit: whole * 2^64 + low = floor(m * 2^64 / d) with
    // remainder r in [0, d), so the quotient is (whole:low) + r / d in units of
    // bit 0, and the fraction r / d below bit 0 is not zero exactly when r is:
    // that is the sticky flag, with no error term. whole >= 2^63 / (2^32 - 1) >
    // 2^31, so the words hold at least 96 significant bits: the rounding bit
    // and at least 31 below it come from the words, and round_to_64 needs no
    // other information.
    //
    // How often the flag decides: only when every word bit below the rounding
    // bit is 0, that is when the quotient lies above a midpoint between 64-bit
    // values by less than one unit of bit 0. It lies off the midpoint by a
    // multiple of 2^j / d units, with j >= 63 - bit_width(d) the position of
    // the rounding bit, so this needs a divisor above 2^31 (j = 31). A tie
    // itself is impossible unless d is a power of two, whose quotient is exact:
    // a tie needs m = T * d * 2^k with T odd and of 65 bits; m is a whole
    // number and T times d's odd part is odd, so k plus d's power of two is not
    // negative and m >= T * 3 > 2^64 once d's odd part is 3 or more. Nor can the
    // rounding carry into the next binade: that needs 2^k * (1 - 2^-65) <= m / d
    // < 2^k, so d * 2^k <= 2^64 and 0 < d * 2^k - m <= d * 2^(k - 65) <= 1/2,
    // though d * 2^k - m is a whole number (k >= 32, as m / d > 2^31).
    // round_to_64 handles both all the same.
    const std::uint64_t whole = dividend.significand / divisor;
    const std::uint64_t rest = dividend.significand % divisor;
    const int shift = std::countl_zero(std::uint64_t{divisor});
    const wide_quotient below = divide_wide(rest << shift, 0, std::uint64_t{divisor} << shift);
    return detail::round_to_64(dividend.negative, whole, below.quotient, dividend.exponent - 127, below.remainder != 0);
}

namespace detail {

inline bool in_normal_double_range(extended value)
{
    return value.kind == extended_class::finite && value.exponent >= double_format::min_normal_exponent &&
           value.exponent <= double_format::max_exponent;
}

}  // namespace detail

inline double to_double(extended value)
{
    if (value.kind != extended_class::finite) return detail::special_to_double(value);
    return double_format::nearest_double(value.negative, value.significand, value.exponent, false);
}

// The same rounding as to_double, with the result kept in this type: equal to
// to_extended(to_double(value)), without the trip through the double format
// that would lengthen a chain of dependent operations.
inline extended round_to_double_precision(extended value)
{
    if (!detail::in_normal_double_range(value)) return to_extended(to_double(value));
    const std::uint64_t kept = double_format::rounded_significand(value.significand, false);
    if (kept >> double_format::significand_bits != 0) {  // carried out into the next binade
        if (value.exponent == double_format::max_exponent) return {0, 0, value.negative, extended_class::infinite};
        ++value.exponent;
        value.significand = detail::top_bit;
        return value;
    }
    value.significand = kept << double_format::extra_bits;
    return value;
}

}  // namespace loan
