#include "extended.hpp"

namespace loan {

namespace {

using detail::top_bit;

extended special(extended_class kind, bool negative)
{
    extended e;
    e.kind = kind;
    e.negative = negative;
    return e;
}

}  // namespace

wide_product multiply_wide_portable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t mask = 0xffffffffU;
    const std::uint64_t a_lo = a & mask;
    const std::uint64_t a_hi = a >> 32;
    const std::uint64_t b_lo = b & mask;
    const std::uint64_t b_hi = b >> 32;
    const std::uint64_t lo_lo = a_lo * b_lo;
    const std::uint64_t hi_lo = a_hi * b_lo;
    const std::uint64_t lo_hi = a_lo * b_hi;
    const std::uint64_t hi_hi = a_hi * b_hi;
    // The middle column cannot overflow: three 32-bit quantities sum below 2^64.
    const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & mask) + (lo_hi & mask);
    return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32), (middle << 32) | (lo_lo & mask)};
}

namespace detail {

// Zero, subnormal, infinity or NaN.
extended to_extended_rare(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (((bits >> 52) & 0x7ff) == 0x7ff) {
        return special(fraction == 0 ? extended_class::infinite : extended_class::nan, negative);
    }
    if (fraction == 0) return special(extended_class::zero, negative);
    // A subnormal: fraction * 2^-1074, normalised.
    const int lz = std::countl_zero(fraction);
    return {fraction << lz, -1011 - lz, negative, extended_class::finite};
}

// At least one operand is zero, infinite or NaN.
extended add_rare(extended a, extended b)
{
    using enum extended_class;
    if (a.kind == nan || b.kind == nan) return special(nan, false);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == infinite && b.kind == infinite && a.negative != b.negative) return special(nan, true);
        return a.kind == infinite ? a : b;
    }
    if (a.kind == zero && b.kind == zero) return special(zero, a.negative && b.negative);
    return a.kind == zero ? b : a;
}

// At least one operand is zero, infinite or NaN.
extended multiply_rare(extended a, extended b)
{
    using enum extended_class;
    const bool negative = a.negative != b.negative;
    if (a.kind == nan || b.kind == nan) return special(nan, false);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == zero || b.kind == zero) return special(nan, true);
        return special(infinite, negative);
    }
    return special(zero, negative);
}

// Not finite, or beyond the range of normal doubles.
double to_double_rare(extended value)
{
    const std::uint64_t sign = value.negative ? top_bit : 0;
    switch (value.kind) {
    case extended_class::zero:
        return std::bit_cast<double>(sign);
    case extended_class::infinite:
        return std::bit_cast<double>(sign | 0x7ff0000000000000U);
    case extended_class::nan:
        return std::bit_cast<double>(sign | 0x7ff8000000000000U);
    case extended_class::finite:
        break;
    }
    if (value.exponent > 1023) return std::bit_cast<double>(sign | 0x7ff0000000000000U);
    if (value.exponent >= -1022) return to_double(value);  // normal: the inline path

    // A subnormal result keeps fewer bits; it is rounded once, from the
    // 64-bit value, at its own precision.
    const std::int32_t drop = -value.exponent - 1011;  // 12 and up
    if (drop >= 65) return std::bit_cast<double>(sign);  // below half the smallest subnormal
    std::uint64_t kept = 0;
    std::uint64_t rest = value.significand;
    std::uint64_t half = top_bit;
    if (drop < 64) {
        kept = value.significand >> drop;
        rest = value.significand & ((std::uint64_t{1} << drop) - 1);
        half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    // Rounding up to 2^52 gives the smallest normal, which is exactly the bit
    // pattern `kept` then has.
    return std::bit_cast<double>(sign | kept);
}

}  // namespace detail

bool same_bits(extended a, extended b)
{
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case extended_class::nan:
        return true;
    case extended_class::zero:
    case extended_class::infinite:
        return a.negative == b.negative;
    case extended_class::finite:
        break;
    }
    return a.negative == b.negative && a.significand == b.significand && a.exponent == b.exponent;
}

}  // namespace loan
