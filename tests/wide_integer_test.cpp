// 128-bit products and quotients: the portable forms against the compiler's
// 128-bit integer where there is one, and against each other everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "wide_integer.hpp"

namespace {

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
    std::mt19937_64 random(20261215);
    for (int i = 0; i < 3000; ++i) {
        const std::uint64_t r = random();
        // Random words, and random words with long runs of ones or zeros.
        words.push_back(i % 3 == 0 ? r : (i % 3 == 1 ? r | 0xFFFFFFFF00000000U : r >> (r % 64)));
    }
    return words;
}

TEST(wide_integer, portable_product_matches_the_fast_one)
{
    const auto words = sample_words();
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::uint64_t a = words[i];
        const std::uint64_t b = words[(i * 7 + 3) % words.size()];
        const auto fast = loan::multiply_wide(a, b);
        const auto portable = loan::multiply_wide_portable(a, b);
        ASSERT_EQ(fast.high, portable.high) << a << " * " << b;
        ASSERT_EQ(fast.low, portable.low) << a << " * " << b;
#if defined(__SIZEOF_INT128__)
        __extension__ using uint128 = unsigned __int128;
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
        const std::uint64_t divisor = words[i] | 0x8000000000000000U;
        for (const std::uint64_t high_seed : {words[(i + 1) % words.size()], divisor - 1, std::uint64_t{0}}) {
            const std::uint64_t high = high_seed % divisor;
            const std::uint64_t low = words[(i * 5 + 2) % words.size()];
            const loan::wide_quotient q = loan::divide_wide(high, low, divisor);
            ASSERT_LT(q.remainder, divisor);
            const loan::wide_product back = loan::multiply_wide_portable(q.quotient, divisor);
            const std::uint64_t back_low = back.low + q.remainder;
            const std::uint64_t back_high = back.high + (back_low < back.low ? 1 : 0);
            ASSERT_EQ(back_low, low) << high << ":" << low << " / " << divisor;
            ASSERT_EQ(back_high, high) << high << ":" << low << " / " << divisor;
#if defined(__SIZEOF_INT128__)
            __extension__ using uint128 = unsigned __int128;
            const uint128 n = (static_cast<uint128>(high) << 64) | low;
            ASSERT_EQ(q.quotient, static_cast<std::uint64_t>(n / divisor));
#endif
        }
    }
}

}  // namespace
