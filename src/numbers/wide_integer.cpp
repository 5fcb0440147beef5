#include "wide_integer.hpp"

#include <cassert>

namespace loan {

namespace {
constexpr std::uint64_t half_mask = 0xffffffffU;
constexpr std::uint64_t half_base = std::uint64_t{1} << 32;
}  // namespace

wide_product multiply_wide_portable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t a_lo = a & half_mask;
    const std::uint64_t a_hi = a >> 32;
    const std::uint64_t b_lo = b & half_mask;
    const std::uint64_t b_hi = b >> 32;
    const std::uint64_t lo_lo = a_lo * b_lo;
    const std::uint64_t hi_lo = a_hi * b_lo;
    const std::uint64_t lo_hi = a_lo * b_hi;
    const std::uint64_t hi_hi = a_hi * b_hi;
    // The middle column cannot overflow: three 32-bit quantities sum below 2^64.
    const std::uint64_t middle = (lo_lo >> 32) + (hi_lo & half_mask) + (lo_hi & half_mask);
    return {hi_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32), (middle << 32) | (lo_lo & half_mask)};
}

wide_quotient divide_wide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    assert(divisor >> 63 == 1 && high < divisor);
    // Knuth's algorithm D for two quotient digits of 32 bits: each digit is
    // estimated from the divisor's top half and corrected at most twice.
    const std::uint64_t d1 = divisor >> 32;
    const std::uint64_t d0 = divisor & half_mask;
    const std::uint64_t n1 = low >> 32;
    const std::uint64_t n0 = low & half_mask;

    const auto digit = [&](std::uint64_t upper, std::uint64_t next) {
        std::uint64_t q = upper / d1;
        std::uint64_t r = upper - q * d1;
        while (q >= half_base || q * d0 > ((r << 32) | next)) {
            --q;
            r += d1;
            if (r >= half_base) break;
        }
        return q;
    };

    const std::uint64_t q1 = digit(high, n1);
    const std::uint64_t partial = ((high << 32) | n1) - q1 * divisor;  // below the divisor
    const std::uint64_t q0 = digit(partial, n0);
    const std::uint64_t remainder = ((partial << 32) | n0) - q0 * divisor;
    return {(q1 << 32) | q0, remainder};
}

}  // namespace loan
