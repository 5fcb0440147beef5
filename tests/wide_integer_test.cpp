// 128-bit products and quotients: known ones on every target, and random ones
// against a product worked bit by bit here, against the compiler's 128-bit
// integer where there is one, and against each other.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "wide_integer.hpp"

namespace {

// Returns 3009 operands that both random tests below draw from: nine words at the edges of the
// 64-bit range and its 32-bit halves, then 3000 generated ones. Each test takes a second operand
// from the same list through a multiplied index, so one call serves for pairs as well as single
// words.
std::vector<std::uint64_t> sample_words()
{
    std::vector<std::uint64_t> words = {0,
                                        1,
                                        0xFFFFFFFFU,
                                        0x100000000U,
                                        0xFFFFFFFFFFFFFFFFU,
                                        0x8000000000000000U,
                                        0x8000000000000001U,
                                        0xFFFFFFFF00000000U,
                                        0x80000000FFFFFFFFU};
    // The generator is seeded with a constant, and the standard fixes the output of mt19937_64, so
    // a failing pair comes back on the next run and on another platform.
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t r = random();
        // Random words, and random words with long runs of ones or zeros.
        words.push_back(i % 3 == 0 ? r : (i % 3 == 1 ? r | 0xFFFFFFFF00000000U : r >> (r % 64)));
    }
    return words;
}

// Products and quotients worked out with Python's integers, not by this
// program: p = a * b gave high = p >> 64 and low = p % 2**64, and
// divmod(high * 2**64 + low, divisor) the quotient and remainder. The operands
// carry through every column of the 32-bit halves; the divisors make the
// long division's estimated digits reach 2^32 and need one or two
// corrections, in either digit, one of them by less than the divisor's low
// half.
TEST(wide_integer, known_products_and_quotients)
{
    struct product_row {
        std::uint64_t a;
        std::uint64_t b;
        std::uint64_t high;
        std::uint64_t low;
    };
    // The third row can be checked by hand: (2^64 - 1)^2 = 2^128 - 2^65 + 1, which is 2^64 - 2 in
    // the high word and 1 in the low word.
    const product_row products[] = {
        {0x0000000000000000U, 0x0000000000000000U, 0x0000000000000000U, 0x0000000000000000U},
        {0x0000000000000001U, 0xFFFFFFFFFFFFFFFFU, 0x0000000000000000U, 0xFFFFFFFFFFFFFFFFU},
        {0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFEU, 0x0000000000000001U},
        {0x00000000FFFFFFFFU, 0x00000000FFFFFFFFU, 0x0000000000000000U, 0xFFFFFFFE00000001U},
        {0x0000000100000000U, 0x0000000100000000U, 0x0000000000000001U, 0x0000000000000000U},
        {0x8000000000000000U, 0x0000000000000002U, 0x0000000000000001U, 0x0000000000000000U},
        {0x8000000000000000U, 0x8000000000000000U, 0x4000000000000000U, 0x0000000000000000U},
        {0xFFFFFFFF00000000U, 0xFFFFFFFF00000000U, 0xFFFFFFFE00000001U, 0x0000000000000000U},
        {0x00000000FFFFFFFFU, 0xFFFFFFFF00000000U, 0x00000000FFFFFFFEU, 0x0000000100000000U},
        {0x80000000FFFFFFFFU, 0x80000000FFFFFFFFU, 0x40000000FFFFFFFFU, 0xFFFFFFFE00000001U},
        {0xFFFFFFFFFFFFFFFFU, 0x00000001FFFFFFFFU, 0x00000001FFFFFFFEU, 0xFFFFFFFE00000001U},
        {0x8AC7230489E80000U, 0x8AC7230489E80000U, 0x4B3B4CA85A86C47AU, 0x098A224000000000U},
        {0x0DE0B6B3A7640000U, 0xCCCCCCCCCCCCCCCDU, 0x0B1A2BC2EC500000U, 0x02C68AF0BB140000U},
        {0x243F6A8885A308D3U, 0x13198A2E03707344U, 0x02B452AA3C8F8D75U, 0xBEA754A41195210CU},
        {0xA4093822299F31D0U, 0x082EFA98EC4E6C89U, 0x053E63FC2525E531U, 0xE5EF97C45C956850U},
        {0x452821E638D01377U, 0xBE5466CF34E90C6CU, 0x336A9619F4F55248U, 0x39A638589C00CA34U},
        {0xC0AC29B7C97C50DDU, 0x3F84D5B5B5470917U, 0x2FCE57E1BE3815ABU, 0xD97E0980274E08DBU},
    };
    for (const product_row& r : products) {
        // Four results are held against each row: both multiplication functions, with the operands
        // in both orders. The cross products of the 32-bit halves swap places when the operands
        // do, so a carry lost in one of them can show in one order and not in the other.
        for (const loan::wide_product p : {loan::multiply_wide(r.a, r.b), loan::multiply_wide_portable(r.a, r.b),
                                           loan::multiply_wide(r.b, r.a), loan::multiply_wide_portable(r.b, r.a)}) {
            EXPECT_EQ(p.high, r.high) << std::hex << r.a << " * " << r.b;
            EXPECT_EQ(p.low, r.low) << std::hex << r.a << " * " << r.b;
        }
    }
    // In every row the divisor has its top bit set and high is less than the divisor. The second
    // condition is what makes the quotient fit in 64 bits; a new row has to keep both.
    struct quotient_row {
        std::uint64_t high;
        std::uint64_t low;
        std::uint64_t divisor;
        std::uint64_t quotient;
        std::uint64_t remainder;
    };
    // The second row divides 2^127 - 1 by 2^63: the quotient is 2^64 - 1, the largest that fits,
    // and the remainder is 2^63 - 1, one less than the divisor.
    const quotient_row quotients[] = {
        {0x0000000000000000U, 0x0000000000000000U, 0x8000000000000000U, 0x0000000000000000U, 0x0000000000000000U},
        {0x7FFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0x8000000000000000U, 0xFFFFFFFFFFFFFFFFU, 0x7FFFFFFFFFFFFFFFU},
        {0xFFFFFFFFFFFFFFFEU, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFEU},
        {0xFFFFFFFFFFFFFFFEU, 0x0000000000000001U, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0x0000000000000000U},
        {0x7FFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFFFFU, 0x8000000000000001U, 0xFFFFFFFFFFFFFFFEU, 0x0000000000000001U},
        {0x8000000000000000U, 0x0000000000000000U, 0x80000000FFFFFFFFU, 0xFFFFFFFE00000005U, 0x7FFFFFF900000005U},
        {0x7FFFFFFF00000000U, 0x0000000000000000U, 0x800000000000FFFFU, 0xFFFFFFFDFFFE0002U, 0x0001FFFFFFFC0002U},
        {0xFFFFFFFF00000000U, 0x0000000000000000U, 0xFFFFFFFF00000001U, 0xFFFFFFFFFFFFFFFEU, 0xFFFFFFFE00000002U},
        {0x0123456789ABCDEFU, 0xFEDCBA9876543210U, 0x8000000000000000U, 0x02468ACF13579BDFU, 0x7EDCBA9876543210U},
        {0x359EEEFB015C33B2U, 0xFB7FF337F5CAE3BFU, 0xDF1461AAF8EB18B9U, 0x3D88A642BF3906E8U, 0x320844F455F72617U},
        {0x9E30691C238642EAU, 0x21DA8978206F5C66U, 0xCC11D357FFFFFFEDU, 0xC671AF59D2C3B52FU, 0x9E8F87FAC4F5CEE3U},
        {0x8652DBD04FF4068EU, 0xCC170C31C7EEC61BU, 0x8652DBD04FFFFFFFU, 0xFFFFFFFFFFE92DC0U, 0x3D05C1E5C7D7F3DBU},
        {0xF7330BDBD720399AU, 0x2827688DE6A16A3BU, 0xF7330BDBD7210DFFU, 0xFFFFFFFFFFFF240BU, 0x6726D2FC103CF446U},
        {0x74A319DC8DA05D44U, 0xE35012C71B8BB700U, 0x80B9DEAFFFFFFFBFU, 0xE7F55F8884DC920FU, 0x1D78E820D78CCCCFU},
        {0xBB2EDB20FFF21EABU, 0x63B229F1C4069545U, 0xBB2EDB20FFFFFFC8U, 0xFFFFFFFFFFED049AU, 0x5188D417BFDF96F5U},
        {0x157B702DE0C11FDFU, 0xEC1D7DA0A6EB8C9EU, 0xDBC8FBBCCFFFFFFFU, 0x19059A87D58A076FU, 0xBD43A79A4C75940DU},
        {0x8A99993895F6BB72U, 0xD1D0E5364467893CU, 0x8A99993895FA699BU, 0xFFFFFFFFFFF933CBU, 0x810A394F5708EA53U},
        {0x49B64A0872E6CC3AU, 0x1E398F1012BD4ACEU, 0x80000E00FFFF4543U, 0x936C83EFE0872B19U, 0x0850B7320BD84643U},
        {0x081ED15800000002U, 0x95E761D17731AF10U, 0x80000009FFFFFFF8U, 0x103DA2AEBB2F4A5FU, 0x47FB8F9150AC0208U},
        {0xFFFFFFFFF2209AA7U, 0x0000000003435B3BU, 0xFFFFFFFFF2209AA8U, 0xFFFFFFFFFFFFFFFEU, 0xFFFFFFFFE784908BU},
    };
    for (const quotient_row& r : quotients) {
        const loan::wide_quotient q = loan::divide_wide(r.high, r.low, r.divisor);
        EXPECT_EQ(q.quotient, r.quotient) << std::hex << r.high << ":" << r.low << " / " << r.divisor;
        EXPECT_EQ(q.remainder, r.remainder) << std::hex << r.high << ":" << r.low << " / " << r.divisor;
    }
}

// a * b one bit of a at a time: shifted copies of b added in two words.
loan::wide_product product_bit_by_bit(std::uint64_t a, std::uint64_t b)
{
    // The partial sums never exceed a * b, which is below 2^128, so the high word cannot wrap.
    loan::wide_product sum{0, 0};
    for (int bit = 0; bit < 64; ++bit) {
        if (((a >> bit) & 1) == 0) continue;
        const std::uint64_t shifted_low = b << bit;
        // Bit 0 is handled apart because b >> 64 would be undefined for a 64-bit word. For the
        // other bits this gives what b << bit pushed out at the top: with b = 0x8000000000000000
        // and bit 1, the low part is 0 and the high part is 1.
        const std::uint64_t shifted_high = bit == 0 ? 0 : b >> (64 - bit);
        sum.low += shifted_low;
        // Unsigned addition wraps, and it has wrapped exactly when the sum is smaller than the
        // word just added; that is the carry. For a = 3 and b = 2^64 - 1, bit 1 adds 2^64 - 2 to a
        // low word of 2^64 - 1, leaving 2^64 - 3 and a carry, so high becomes 1 + 1 = 2.
        sum.high += shifted_high + (sum.low < shifted_low ? 1 : 0);
    }
    return sum;
}

TEST(wide_integer, random_products_match_a_product_worked_bit_by_bit)
{
    const auto words = sample_words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint64_t a = words[i];
        // 7 has no common factor with the list's 3009 words, so the index visits each word once as
        // b while i visits each once as a. A change to the length of the list should keep that, or
        // some words drop out as second operands.
        const std::uint64_t b = words[(i * 7 + 3) % words.size()];
        const auto fast = loan::multiply_wide(a, b);
        const auto portable = loan::multiply_wide_portable(a, b);
        const auto expected = product_bit_by_bit(a, b);
        ASSERT_EQ(portable.high, expected.high) << a << " * " << b;
        ASSERT_EQ(portable.low, expected.low) << a << " * " << b;
        ASSERT_EQ(fast.high, expected.high) << a << " * " << b;
        ASSERT_EQ(fast.low, expected.low) << a << " * " << b;
#if defined(__SIZEOF_INT128__)
        __extension__ using uint128 = unsigned __int128;
        // One operand is widened before the multiplication; otherwise the product would be taken
        // in 64 bits and its high half lost.
        const uint128 p = static_cast<uint128>(a) * b;
        ASSERT_EQ(portable.high, static_cast<std::uint64_t>(p >> 64));
        ASSERT_EQ(portable.low, static_cast<std::uint64_t>(p));
#endif
    }
}

TEST(wide_integer, quotient_and_remainder_reconstruct_the_dividend)
{
    // For a normalised divisor d and high < d: q * d + r == high:low and r < d.
    // Checked with the portable product, so it holds on every build; the
    // compiler's 128-bit division is a second witness where it exists.
    const auto words = sample_words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Setting the top bit normalises the divisor, and also rules out a zero divisor, since the
        // list contains 0.
        const std::uint64_t divisor = words[i] | 0x8000000000000000U;
        // Three high words for each divisor: an arbitrary one, the largest allowed, and zero,
        // where the dividend is a single word.
        for (const std::uint64_t high_seed : {words[(i + 1) % words.size()], divisor - 1, std::uint64_t{0}}) {
            // Reducing by the divisor meets the precondition high < divisor. It leaves divisor - 1
            // and 0 as they are; a seed of 2^64 - 1 with the divisor 2^63 becomes 2^63 - 1.
            const std::uint64_t high = high_seed % divisor;
            const std::uint64_t low = words[(i * 5 + 2) % words.size()];
            const loan::wide_quotient q = loan::divide_wide(high, low, divisor);
            // This bound is needed beside the reconstruction below: a quotient one too small with
            // a remainder one divisor too large would still add up to the dividend.
            ASSERT_LT(q.remainder, divisor);
            const loan::wide_product back = loan::multiply_wide_portable(q.quotient, divisor);
            const std::uint64_t back_low = back.low + q.remainder;
            // The remainder is added to the low word, and a sum smaller than what it started from
            // means a carry into the high word.
            const std::uint64_t back_high = back.high + (back_low < back.low ? 1 : 0);
            ASSERT_EQ(back_low, low) << high << ":" << low << " / " << divisor;
            ASSERT_EQ(back_high, high) << high << ":" << low << " / " << divisor;
#if defined(__SIZEOF_INT128__)
            __extension__ using uint128 = unsigned __int128;
            const uint128 n = (static_cast<uint128>(high) << 64) | low;
            // The remainder needs no comparison of its own here: the checks above have already
            // tied it to the quotient through the dividend.
            ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(n / divisor));
#endif
        }
    }
}

}  // namespace
