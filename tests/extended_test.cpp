// The software extended type against fixed values everywhere, and bit for bit
// against the x87 80-bit format where the build's long double is that format.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "extended.hpp"
#include "bits.hpp"
#include "projection.hpp"

namespace {

using loan::extended;
using loan::extended_class;

using loan_test::bits_of;

extended finite(bool negative, std::uint64_t significand, std::int32_t exponent)
{
    return {significand, exponent, negative, extended_class::finite};
}

TEST(extended, yearly_factor_keeps_the_double_percent_constant)
{
    // 1 + 0.01 * rate with 0.01 the double nearest one hundredth:
    // 1.05000000000000000104083408558608425664715468883514404296875 for 5 and
    // 2.000000000000000020816681711721685132943093776702880859375 for 100.
    struct row {
        double rate;
        extended expected;
    };
    const row rows[] = {
        {5.0, finite(false, 0x8666666666666670U, 0)},
        {100.0, finite(false, 0x8000000000000060U, 1)},
        {0.0, finite(false, 0x8000000000000000U, 0)},
        {-0.0, finite(false, 0x8000000000000000U, 0)},
    };
    for (const row& r : rows) {
        EXPECT_TRUE(loan::same_bits(loan::yearly_factor(r.rate), r.expected)) << r.rate;
    }
}

TEST(extended, conversions_and_rounding_to_double)
{
    struct row {
        extended value;
        double expected;
    };
    const double max = std::numeric_limits<double>::max();
    const double min_sub = std::numeric_limits<double>::denorm_min();
    const row rows[] = {
        // A tie at 53 bits goes to the even neighbour, either way.
        {finite(false, 0x8000000000000400U, 0), 1.0},
        {finite(false, 0x8000000000000C00U, 0), 0x1.0000000000002p0},
        {finite(false, 0x8000000000000401U, 0), 0x1.0000000000001p0},
        // Carry out of the significand into the exponent.
        {finite(false, 0xFFFFFFFFFFFFFC00U, 0), 2.0},
        {finite(true, 0xFFFFFFFFFFFFFBFFU, 0), -0x1.fffffffffffffp0},
        // Largest finite double, and the first value that rounds past it.
        {finite(false, 0xFFFFFFFFFFFFF800U, 1023), max},
        {finite(false, 0xFFFFFFFFFFFFFC00U, 1023), std::numeric_limits<double>::infinity()},
        {finite(true, 0x8000000000000000U, 1024), -std::numeric_limits<double>::infinity()},
        // Subnormal results round once, at the subnormal's own precision.
        {finite(false, 0x8000000000000000U, -1074), min_sub},
        {finite(false, 0x8000000000000000U, -1075), 0.0},
        {finite(false, 0x8000000000000001U, -1075), min_sub},
        {finite(false, 0xC000000000000000U, -1075), min_sub},
        {finite(false, 0xC000000000000000U, -1074), 2 * min_sub},
        {finite(true, 0x8000000000000000U, -1200), -0.0},
        {finite(false, 0xFFFFFFFFFFFFFFFFU, -1023), 0x1p-1022},
    };
    for (const row& r : rows) {
        EXPECT_EQ(bits_of(loan::to_double(r.value)), bits_of(r.expected))
            << std::hex << r.value.significand << " " << std::dec << r.value.exponent;
    }
    for (const double d : {0.0, -0.0, 1.0, -0.1, max, -min_sub, 0x1.fffffffffffffp-1023,
                           std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(bits_of(loan::to_double(loan::to_extended(d))), bits_of(d)) << d;
    }
}

TEST(extended, rounding_to_double_precision_equals_the_trip_through_double)
{
    // Every significand pattern around the 53-bit rounding point, at exponents
    // across the subnormal edge, the normal range and overflow.
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> significands = {0x8000000000000000U, 0xFFFFFFFFFFFFFFFFU, 0xFFFFFFFFFFFFFC00U,
                                               0xFFFFFFFFFFFFFBFFU, 0x8000000000000400U, 0x8000000000000C00U,
                                               0x8000000000000401U, 0x80000000000003FFU};
    for (int i = 0; i < 200; ++i) significands.push_back(random() | 0x8000000000000000U);
    std::vector<std::int32_t> exponents = {-1200, -1100, -1075, -1074, -1073, -1050, -1023, -1022, -1021,
                                           -1, 0, 1, 1022, 1023, 1024, 1100};
    for (const std::uint64_t s : significands) {
        for (const std::int32_t e : exponents) {
            for (const bool negative : {false, true}) {
                const extended v = finite(negative, s, e);
                const extended expected = loan::to_extended(loan::to_double(v));
                EXPECT_TRUE(loan::same_bits(loan::round_to_double_precision(v), expected))
                    << std::hex << s << std::dec << " " << e;
            }
        }
    }
    for (const extended special : {extended{}, loan::to_extended(-0.0),
                                    loan::to_extended(std::numeric_limits<double>::infinity())}) {
        EXPECT_TRUE(loan::same_bits(loan::round_to_double_precision(special), special));
    }
    EXPECT_FALSE(loan::is_positive(loan::to_extended(0.0)));
    EXPECT_FALSE(loan::is_positive(loan::to_extended(-0.0)));
    EXPECT_FALSE(loan::is_positive(loan::to_extended(-1e-300)));
    EXPECT_FALSE(loan::is_positive(loan::to_extended(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(loan::is_positive(loan::to_extended(std::numeric_limits<double>::denorm_min())));
    EXPECT_TRUE(loan::is_positive(loan::to_extended(std::numeric_limits<double>::infinity())));
}

TEST(extended, signed_zeros_and_special_values)
{
    const extended pz = loan::to_extended(0.0);
    const extended nz = loan::to_extended(-0.0);
    const extended one = loan::to_extended(1.0);
    const extended inf = loan::to_extended(std::numeric_limits<double>::infinity());
    const auto bits = [](extended e) { return bits_of(loan::to_double(e)); };
    EXPECT_EQ(bits(loan::add(nz, nz)), bits_of(-0.0));
    EXPECT_EQ(bits(loan::add(pz, nz)), bits_of(0.0));
    EXPECT_EQ(bits(loan::subtract(one, one)), bits_of(0.0));
    EXPECT_EQ(bits(loan::multiply(nz, one)), bits_of(-0.0));
    EXPECT_EQ(bits(loan::add(inf, one)), bits_of(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(bits(loan::multiply(inf, loan::to_extended(-2.0))),
              bits_of(-std::numeric_limits<double>::infinity()));
    EXPECT_TRUE(std::isnan(loan::to_double(loan::subtract(inf, inf))));
    EXPECT_TRUE(std::isnan(loan::to_double(loan::multiply(inf, pz))));
}

#if LDBL_MANT_DIG == 64 && !defined(LOAN_PROJECTION_NO_X87_REFERENCE)

// The x87 reference: long double arithmetic at 64-bit precision, then a store
// to double. volatile keeps the compiler from folding or reassociating.
long double to_long_double(extended e)
{
    long double v = 0.0L;
    switch (e.kind) {
    case extended_class::zero:
        v = 0.0L;
        break;
    case extended_class::infinite:
        v = std::numeric_limits<long double>::infinity();
        break;
    case extended_class::nan:
        return std::numeric_limits<long double>::quiet_NaN();
    case extended_class::finite:
        v = std::ldexp(static_cast<long double>(e.significand), e.exponent - 63);
        break;
    }
    return e.negative ? -v : v;
}

bool x87_precision_is_64_bits()
{
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-62L;
    const long double sum = one + tiny;
    return sum != one;
}

enum class operation { add, subtract, multiply };

void check_against_x87(extended a, extended b, operation op)
{
    volatile long double x = to_long_double(a);
    volatile long double y = to_long_double(b);
    long double reference = 0.0L;
    extended mine;
    switch (op) {
    case operation::add:
        reference = x + y;
        mine = loan::add(a, b);
        break;
    case operation::subtract:
        reference = x - y;
        mine = loan::subtract(a, b);
        break;
    case operation::multiply:
        reference = x * y;
        mine = loan::multiply(a, b);
        break;
    }
    volatile long double stored = reference;
    volatile double reference_double = static_cast<double>(stored);
    const long double mine_long = to_long_double(mine);
    if (std::isnan(stored)) {
        ASSERT_EQ(mine.kind, extended_class::nan);
        return;
    }
    ASSERT_TRUE(mine_long == stored && std::signbit(mine_long) == std::signbit(stored))
        << std::hexfloat << "a=" << static_cast<long double>(x) << " b=" << static_cast<long double>(y)
        << " op=" << static_cast<int>(op) << " x87=" << static_cast<long double>(stored)
        << " mine=" << mine_long;
    ASSERT_EQ(bits_of(loan::to_double(mine)), bits_of(reference_double))
        << std::hexfloat << "a=" << static_cast<long double>(x) << " b=" << static_cast<long double>(y);
}

class x87_differential : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x87_precision_is_64_bits()) {
            GTEST_FAIL() << "long double arithmetic does not run at 64-bit precision here";
        }
    }
};

extended random_double_operand(std::mt19937_64& random)
{
    // Any finite double, subnormals included, with a bias towards ordinary
    // magnitudes where the projection works.
    for (;;) {
        std::uint64_t bits = random();
        if (random() % 2 == 0) {
            bits = (bits & 0x800FFFFFFFFFFFFFU) | ((900 + random() % 250) << 52);
        }
        const double d = std::bit_cast<double>(bits);
        if (std::isfinite(d)) return loan::to_extended(d);
    }
}

extended random_extended_operand(std::mt19937_64& random, std::int32_t exponent_span)
{
    const auto exponent = static_cast<std::int32_t>(random() % (2 * exponent_span + 1)) - exponent_span;
    return finite(random() % 2 != 0, random() | 0x8000000000000000U, exponent);
}

// Significands whose low bits sit on the rounding boundaries: exact ties at 64
// and at 53 bits, one unit either side, all ones, a lone top bit.
std::vector<std::uint64_t> boundary_significands()
{
    std::vector<std::uint64_t> s;
    for (const std::uint64_t high : {0x8000000000000000U, 0xFFFFFFFFFFFFF800U, 0xC90FDAA22168C000U,
                                     0xAAAAAAAAAAAAA800U}) {
        for (const std::uint64_t low : {0x0U, 0x1U, 0x3FFU, 0x400U, 0x401U, 0x7FFU, 0xC00U, 0x3U}) {
            s.push_back(high | low);
        }
    }
    s.push_back(0xFFFFFFFFFFFFFFFFU);
    s.push_back(0x8000000000000001U);
    return s;
}

TEST_F(x87_differential, random_doubles)
{
    std::mt19937_64 random(1);
    for (int i = 0; i < 300000; ++i) {
        const extended a = random_double_operand(random);
        const extended b = random_double_operand(random);
        check_against_x87(a, b, operation::multiply);
        check_against_x87(a, b, operation::add);
        check_against_x87(a, b, operation::subtract);
        if (HasFatalFailure()) return;
    }
}

TEST_F(x87_differential, random_extended_operands)
{
    std::mt19937_64 random(2);
    for (int i = 0; i < 300000; ++i) {
        const std::int32_t span = i % 3 == 0 ? 70 : (i % 3 == 1 ? 4 : 1100);
        const extended a = random_extended_operand(random, span);
        const extended b = random_extended_operand(random, span);
        check_against_x87(a, b, operation::multiply);
        check_against_x87(a, b, operation::add);
        check_against_x87(a, b, operation::subtract);
        if (HasFatalFailure()) return;
    }
}

TEST_F(x87_differential, boundary_patterns)
{
    // Every pair of boundary significands, at exponent distances that exercise
    // carries, cancellation, a shifted-out sticky bit and the subnormal edge.
    const auto significands = boundary_significands();
    const std::int32_t distances[] = {0, 1, 2, 10, 11, 52, 53, 54, 63, 64, 65, 66, 75, 127, 128, 129, 200};
    const std::int32_t bases[] = {0, -1000, -1022, -1074, 1000, 1023};
    for (const std::uint64_t sa : significands) {
        for (const std::uint64_t sb : significands) {
            for (const std::int32_t d : distances) {
                for (const std::int32_t base : bases) {
                    for (const bool nb : {false, true}) {
                        const extended a = finite(false, sa, base);
                        const extended b = finite(nb, sb, base - d);
                        check_against_x87(a, b, operation::add);
                        check_against_x87(b, a, operation::add);
                        check_against_x87(a, b, operation::multiply);
                        if (HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

TEST_F(x87_differential, double_rounding_cases)
{
    // Values that round at 64 bits onto an exact double tie: the second rounding
    // then goes to even, where rounding once would have gone the other way.
    std::mt19937_64 random(3);
    int single_rounding_differs = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::uint64_t tie = ((random() | 0x8000000000000000U) & ~std::uint64_t{0x7FF}) | 0x400U;
        const std::int32_t exponent = static_cast<std::int32_t>(random() % 200) - 100;
        const extended a = finite(false, tie, exponent);
        // A nudge below half the 64-bit rounding unit, either direction: the
        // 64-bit sum is the tie itself.
        const bool nudge_down = random() % 2 != 0;
        const extended nudge = finite(nudge_down, random() | 0x8000000000000000U,
                                      exponent - 65 - static_cast<std::int32_t>(random() % 10));
        check_against_x87(a, nudge, operation::add);
        if (HasFatalFailure()) return;
        // Rounding the exact sum once would follow the nudge; twice goes to even.
        const bool kept_is_odd = ((tie >> 11) & 1) != 0;
        if (kept_is_odd == nudge_down) ++single_rounding_differs;
    }
    EXPECT_GT(single_rounding_differs, 50000);
    // Products of doubles whose exact value lies just off a 53-bit tie.
    for (int i = 0; i < 200000; ++i) {
        const extended a = random_double_operand(random);
        const extended b = loan::to_extended(1.0 + std::ldexp(static_cast<double>(random() % 4096), -52));
        check_against_x87(a, b, operation::multiply);
        if (HasFatalFailure()) return;
    }
}

#endif

}  // namespace
