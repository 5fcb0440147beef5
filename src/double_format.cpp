#include "double_format.hpp"

namespace loan::double_format {

namespace {

// The 64-bit significand keeps this many bits below a normal double's 53.
constexpr int extra_bits = 64 - significand_bits;

bool rounds_up(std::uint64_t rest, std::uint64_t half, bool sticky, std::uint64_t kept)
{
    return rest > half || (rest == half && (sticky || (kept & 1) != 0));
}

}  // namespace

double nearest_double(bool negative, std::uint64_t significand, int exponent, bool sticky)
{
    const std::uint64_t sign = negative ? sign_bit : 0;
    if (exponent > max_exponent) return std::bit_cast<double>(sign | infinity_bits);

    if (exponent >= min_normal_exponent) {
        std::uint64_t kept = significand >> extra_bits;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << extra_bits) - 1);
        if (rounds_up(rest, std::uint64_t{1} << (extra_bits - 1), sticky, kept)) ++kept;
        // kept carries the leading one at the implicit bit's place, so adding it
        // to the field one below the exponent's lands on the right field; a
        // rounding up to 2^53 moves to the next binade, and past the largest
        // exponent to the infinity pattern.
        const auto field = static_cast<std::uint64_t>(exponent + exponent_bias - 1);
        return std::bit_cast<double>(sign | ((field << fraction_bits) + kept));
    }

    // Below the normal range the lowest bit kept is worth 2^lowest_bit_exponent,
    // so fewer bits remain; they are rounded once, here.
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
    if (rounds_up(rest, half, sticky, kept)) ++kept;
    // A rounding up to 2^52 is the smallest normal, whose bit pattern that is.
    return std::bit_cast<double>(sign | kept);
}

}  // namespace loan::double_format
