#include "double_format.hpp"

namespace loan::double_format {

double nearest_double_outside_normal_range(bool negative, std::uint64_t significand, int exponent, bool sticky)
{
    assert(significand >> 63 == 1);
    const std::uint64_t sign = negative ? sign_bit : 0;
    if (exponent > max_exponent) return std::bit_cast<double>(sign | infinity_bits);

    // Below the normal range the lowest bit kept is worth 2^lowest_bit_exponent,
    // so fewer bits remain; they are rounded once, here.
    assert(exponent < min_normal_exponent);
    const int drop = lowest_bit_exponent - (exponent - 63);  // 12 and up
    if (drop > 64) return std::bit_cast<double>(sign);       // below half the smallest subnormal
    std::uint64_t kept = 0;
    std::uint64_t rest = significand;
    std::uint64_t half = sign_bit;
    if (drop < 64) {
        kept = significand >> drop;
        rest = significand & ((std::uint64_t{1} << drop) - 1);
        half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    // A rounding up to 2^52 is the smallest normal, whose bit pattern that is.
    return std::bit_cast<double>(sign | kept);
}

}  // namespace loan::double_format
