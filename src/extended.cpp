#include "extended.hpp"

#include <bit>
#include <limits>
#include <utility>

namespace loan {

namespace {

constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

// A 128-bit magnitude as two words; all the software arithmetic needs is
// shifting, adding, subtracting and counting leading zeros.
struct u128 {
    std::uint64_t high;
    std::uint64_t low;
};

bool is_zero(u128 v) { return (v.high | v.low) == 0; }

int leading_zeros(u128 v)
{
    return v.high != 0 ? std::countl_zero(v.high) : 64 + std::countl_zero(v.low);
}

u128 shift_left(u128 v, int n)  // 0 <= n < 128
{
    if (n == 0) return v;
    if (n >= 64) return {v.low << (n - 64), 0};
    return {(v.high << n) | (v.low >> (64 - n)), v.low << n};
}

// Shifts right and reports whether any 1 bit fell off the end.
u128 shift_right_sticky(u128 v, int n, bool& sticky)
{
    if (n == 0) return v;
    if (n >= 128) {
        sticky = sticky || !is_zero(v);
        return {0, 0};
    }
    if (n >= 64) {
        const int k = n - 64;
        const std::uint64_t lost_low = v.low;
        const std::uint64_t lost_high = k == 0 ? 0 : v.high << (64 - k);
        sticky = sticky || (lost_low | lost_high) != 0;
        return {0, k == 0 ? v.high : v.high >> k};
    }
    sticky = sticky || (v.low << (64 - n)) != 0;
    return {v.high >> n, (v.low >> n) | (v.high << (64 - n))};
}

u128 add_carry(u128 a, u128 b, bool& carry)
{
    const std::uint64_t low = a.low + b.low;
    const std::uint64_t c0 = low < a.low ? 1 : 0;
    const std::uint64_t high = a.high + b.high + c0;
    carry = high < a.high || (c0 != 0 && high == a.high);
    return {high, low};
}

u128 subtract_words(u128 a, u128 b)  // a >= b
{
    const std::uint64_t borrow = a.low < b.low ? 1 : 0;
    return {a.high - b.high - borrow, a.low - b.low};
}

extended special(extended_class kind, bool negative)
{
    extended e;
    e.kind = kind;
    e.negative = negative;
    return e;
}

// Rounds magnitude * 2^bit0_exponent (plus a nonzero fraction below bit 0 when
// sticky is set) to 64 significant bits, nearest, ties to even.
extended round_to_64(bool negative, u128 magnitude, std::int32_t bit0_exponent, bool sticky)
{
    if (is_zero(magnitude)) return special(extended_class::zero, negative);
    const int lz = leading_zeros(magnitude);
    const u128 m = shift_left(magnitude, lz);
    std::int32_t exponent = 127 + bit0_exponent - lz;
    std::uint64_t significand = m.high;
    const bool above_half = m.low > top_bit || (m.low == top_bit && sticky);
    const bool tie = m.low == top_bit && !sticky;
    if (above_half || (tie && (significand & 1) != 0)) {
        if (significand == std::numeric_limits<std::uint64_t>::max()) {
            significand = top_bit;  // carry into the exponent
            ++exponent;
        } else {
            ++significand;
        }
    }
    extended e;
    e.kind = extended_class::finite;
    e.negative = negative;
    e.significand = significand;
    e.exponent = exponent;
    return e;
}

bool magnitude_less(const extended& a, const extended& b)
{
    if (a.exponent != b.exponent) return a.exponent < b.exponent;
    return a.significand < b.significand;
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
    return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
            (middle << 32) | (lo_lo & mask)};
}

wide_product multiply_wide(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__) && !defined(LOAN_PROJECTION_PORTABLE_ARITHMETIC)
    __extension__ using uint128 = unsigned __int128;
    const uint128 p = static_cast<uint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiply_wide_portable(a, b);
#endif
}

extended to_extended(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        return special(fraction == 0 ? extended_class::infinite : extended_class::nan, negative);
    }
    extended e;
    e.negative = negative;
    if (biased == 0) {
        if (fraction == 0) return special(extended_class::zero, negative);
        const int lz = std::countl_zero(fraction);
        e.kind = extended_class::finite;
        e.significand = fraction << lz;
        e.exponent = -1011 - lz;
        return e;
    }
    e.kind = extended_class::finite;
    e.significand = (fraction | (std::uint64_t{1} << 52)) << 11;
    e.exponent = biased - 1023;
    return e;
}

extended add(extended a, extended b)
{
    using enum extended_class;
    if (a.kind == nan || b.kind == nan) return special(nan, false);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == infinite && b.kind == infinite && a.negative != b.negative) {
            return special(nan, true);
        }
        return a.kind == infinite ? a : b;
    }
    if (a.kind == zero && b.kind == zero) return special(zero, a.negative && b.negative);
    if (a.kind == zero) return b;
    if (b.kind == zero) return a;

    if (magnitude_less(a, b)) std::swap(a, b);
    const std::int32_t distance = a.exponent - b.exponent;
    bool sticky = false;
    const u128 big{a.significand, 0};
    const u128 small = shift_right_sticky(u128{b.significand, 0}, distance > 128 ? 128 : distance, sticky);
    std::int32_t bit0_exponent = a.exponent - 127;

    if (a.negative == b.negative) {
        bool carry = false;
        u128 sum = add_carry(big, small, carry);
        if (carry) {
            sum = shift_right_sticky(sum, 1, sticky);
            sum.high |= top_bit;
            ++bit0_exponent;
        }
        return round_to_64(a.negative, sum, bit0_exponent, sticky);
    }
    // The exact difference lies strictly between big - small - 1 and big - small
    // when bits of the smaller operand were shifted out; the sticky flag then
    // stands for the missing fraction above the lower bound.
    u128 difference = subtract_words(big, small);
    if (sticky) difference = subtract_words(difference, u128{0, 1});
    if (is_zero(difference) && !sticky) return special(zero, false);
    return round_to_64(a.negative, difference, bit0_exponent, sticky);
}

extended subtract(extended a, extended b)
{
    b.negative = !b.negative;
    return add(a, b);
}

extended multiply(extended a, extended b)
{
    using enum extended_class;
    const bool negative = a.negative != b.negative;
    if (a.kind == nan || b.kind == nan) return special(nan, false);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == zero || b.kind == zero) return special(nan, true);
        return special(infinite, negative);
    }
    if (a.kind == zero || b.kind == zero) return special(zero, negative);
    const wide_product p = multiply_wide(a.significand, b.significand);
    return round_to_64(negative, u128{p.high, p.low}, a.exponent + b.exponent - 126, false);
}

double to_double(extended value)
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
    const std::uint64_t infinity_bits = sign | 0x7ff0000000000000U;
    if (value.exponent > 1023) return std::bit_cast<double>(infinity_bits);

    // Keep the bits that fit the double's precision at this exponent (fewer
    // for subnormal results) and round on the rest.
    const std::int32_t drop = value.exponent >= -1022 ? 11 : -value.exponent - 1011;
    std::uint64_t kept = 0;
    std::uint64_t rest = 0;
    std::uint64_t half = 0;
    if (drop >= 65) {
        return std::bit_cast<double>(sign);  // below half the smallest subnormal
    }
    if (drop == 64) {
        rest = value.significand;
        half = top_bit;
    } else {
        kept = value.significand >> drop;
        rest = value.significand & ((std::uint64_t{1} << drop) - 1);
        half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;

    if (value.exponent < -1022) {
        // A subnormal that rounds up to 2^52 turns into the smallest normal,
        // which is exactly the bit pattern `kept` already has.
        return std::bit_cast<double>(sign | kept);
    }
    std::int32_t exponent = value.exponent;
    if (kept == (std::uint64_t{1} << 53)) {
        kept >>= 1;
        ++exponent;
        if (exponent > 1023) return std::bit_cast<double>(infinity_bits);
    }
    const std::int64_t biased = std::int64_t{exponent} + 1023;  // 1 to 2046 here
    return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                                 (kept & ((std::uint64_t{1} << 52) - 1)));
}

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
