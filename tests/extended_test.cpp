// The software extended type: fixed values, a table of the edge cases of each
// rounding step, and random and constructed operands compared bit for bit with
// the exact reference on every build, and with the x87 unit where a build has
// one.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "extended.hpp"
#include "test_scale.hpp"
#include "x87_reference.hpp"

namespace {

using loan::extended;
using loan::extended_class;

using loan_test::bits_of;

extended finite(bool negative, std::uint64_t significand, std::int32_t exponent)
{
    return {significand, exponent, negative, extended_class::finite};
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
    for (const double d :
         {0.0, -0.0, 1.0, -0.1, max, -min_sub, 0x1.fffffffffffffp-1023, std::numeric_limits<double>::infinity()}) {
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
    std::vector<std::int32_t> exponents = {-1200, -1100, -1075, -1074, -1073, -1050, -1023, -1022,
                                           -1021, -1,    0,     1,     1022,  1023,  1024,  1100};
    for (const std::uint64_t s : significands) {
        for (const std::int32_t e : exponents) {
            for (const bool negative : {false, true}) {
                const extended v = finite(negative, s, e);
                const extended expected = loan::to_extended(loan::to_double(v));
                EXPECT_TRUE(loan_test::same_bits(loan::round_to_double_precision(v), expected))
                    << std::hex << s << std::dec << " " << e;
            }
        }
    }
    for (const extended special :
         {extended{}, loan::to_extended(-0.0), loan::to_extended(std::numeric_limits<double>::infinity())}) {
        EXPECT_TRUE(loan_test::same_bits(loan::round_to_double_precision(special), special));
    }
}

TEST(extended, signed_zeros_and_special_values)
{
    const extended pz = loan::to_extended(0.0);
    const extended nz = loan::to_extended(-0.0);
    const extended one = loan::to_extended(1.0);
    const extended minus_one = loan::to_extended(-1.0);
    const extended inf = loan::to_extended(std::numeric_limits<double>::infinity());
    const extended nan = loan::to_extended(std::numeric_limits<double>::quiet_NaN());
    const extended minus_nan = loan::to_extended(-std::numeric_limits<double>::quiet_NaN());
    const auto bits = [](extended e) { return bits_of(loan::to_double(e)); };
    const double positive_nan = std::numeric_limits<double>::quiet_NaN();
    struct row {
        extended result;
        double expected;
    };
    const row rows[] = {
        {loan::add(nz, nz), -0.0},
        {loan::add(pz, nz), 0.0},
        {loan::subtract(nz, pz), -0.0},
        // An exact zero difference is +0, whatever the signs.
        {loan::subtract(one, one), 0.0},
        {loan::subtract(minus_one, minus_one), 0.0},
        {loan::add(minus_one, one), 0.0},
        {loan::multiply(nz, one), -0.0},
        {loan::multiply(minus_one, pz), -0.0},
        {loan::add(inf, one), std::numeric_limits<double>::infinity()},
        {loan::multiply(inf, loan::to_extended(-2.0)), -std::numeric_limits<double>::infinity()},
        // Invalid operations give the negative NaN, as the x87 unit does.
        {loan::subtract(inf, inf), -positive_nan},
        {loan::multiply(inf, pz), -positive_nan},
        // A NaN operand passes through with its sign; the first when both are.
        {loan::add(nan, one), positive_nan},
        {loan::multiply(one, minus_nan), -positive_nan},
        {loan::add(minus_nan, nan), -positive_nan},
        {loan::subtract(nan, inf), positive_nan},
        {loan::subtract(one, nan), positive_nan},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(bits(rows[i].result), bits_of(rows[i].expected)) << "row " << i;
    }
}

TEST(extended, edge_cases_of_each_rounding_step)
{
    // Worked out with exact rational arithmetic. Each row would catch a
    // plausible slip in the rounding code: ties away from zero, a lost sticky
    // bit (near and at an alignment distance of 65), a lost borrow, a carry
    // that does not reach the exponent.
    enum class op { add, subtract, multiply };
    struct row {
        const char* what;
        extended a;
        op operation;
        extended b;
        extended expected;
    };
    const std::uint64_t one = 0x8000000000000000U;
    const std::uint64_t ones = 0xFFFFFFFFFFFFFFFFU;
    const row rows[] = {
        {"a tie at 64 bits goes to even (down)", finite(false, one, 0), op::add, finite(false, one, -64),
         finite(false, one, 0)},
        {"a tie at 64 bits goes to even (up)", finite(false, one + 1, 0), op::add, finite(false, one, -64),
         finite(false, one + 2, 0)},
        {"a bit beyond the tie breaks it", finite(false, one, 0), op::add, finite(false, one + (1U << 27), -64),
         finite(false, one + 1, 0)},
        {"the sticky bit at an alignment distance of 65", finite(false, one, 0), op::subtract,
         finite(false, one + 1, -65), finite(false, ones, -1)},
        {"a sticky bit far below", finite(false, one, 0), op::subtract, finite(false, one + 1, -100),
         finite(false, one, 0)},
        {"the sticky bit breaks a tie after cancellation", finite(false, one, 0), op::subtract,
         finite(false, ones, -66), finite(false, one, 0)},
        {"a negative tie at 64 bits goes to even", finite(true, one + 1, 0), op::subtract, finite(false, one, -64),
         finite(true, one + 2, 0)},
        {"the borrow from shifted-out bits", finite(false, one, 1), op::subtract, finite(false, one + 1, 0),
         finite(false, ones - 1, -1)},
        {"a carry out of 128 bits", finite(false, ones, 0), op::add, finite(false, ones, 0), finite(false, ones, 1)},
        {"a rounding that carries into the exponent", finite(false, ones, -1), op::add, finite(false, one, -65),
         finite(false, one, 0)},
        {"a product on a 64-bit tie", finite(false, 3 * (one >> 1), 0), op::multiply, finite(false, one + 1, 0),
         finite(false, 0xC000000000000002U, 0)},
        {"a product just above a 64-bit tie", finite(false, 3 * (one >> 1) + 1, 0), op::multiply,
         finite(false, one + 1, 0), finite(false, 0xC000000000000003U, 0)},
    };
    for (const row& r : rows) {
        extended result;
        switch (r.operation) {
        case op::add:
            result = loan::add(r.a, r.b);
            break;
        case op::subtract:
            result = loan::subtract(r.a, r.b);
            break;
        case op::multiply:
            result = loan::multiply(r.a, r.b);
            break;
        }
        EXPECT_TRUE(loan_test::same_bits(result, r.expected))
            << r.what << ": got " << std::hex << result.significand << std::dec << " * 2^" << result.exponent;
    }
}

// The differential tests: every result of the program's extended operations,
// rounded to 64 bits and then stored to a double, against the exact reference,
// and against the x87 unit where the build has one.
using loan_test::operation;

class differential : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifdef LOAN_PROJECTION_HAVE_X87
        if (!loan_test::x87_precision_is_64_bits()) {
            GTEST_FAIL() << "long double arithmetic does not run at 64-bit precision here";
        }
#endif
    }

    static void check(const extended& a, const extended& b, operation op)
    {
        extended mine;
        extended reference;
        switch (op) {
        case operation::add:
            mine = loan::add(a, b);
            reference = loan_test::reference_add(a, b);
            break;
        case operation::subtract:
            mine = loan::subtract(a, b);
            reference = loan_test::reference_subtract(a, b);
            break;
        case operation::multiply:
            mine = loan::multiply(a, b);
            reference = loan_test::reference_multiply(a, b);
            break;
        }
        ASSERT_TRUE(loan_test::same_bits(mine, reference))
            << describe(a) << " op " << static_cast<int>(op) << " " << describe(b) << ": got " << describe(mine)
            << ", exact reference " << describe(reference);
        ASSERT_EQ(bits_of(loan::to_double(mine)), bits_of(loan_test::reference_to_double(reference))) << describe(mine);
#ifdef LOAN_PROJECTION_HAVE_X87
        const loan_test::x87_result x87 = loan_test::x87_operation(a, b, op);
        const long double mine_long = loan_test::to_long_double(mine);
        if (std::isnan(x87.value)) {
            ASSERT_EQ(mine.kind, extended_class::nan);
            return;
        }
        ASSERT_TRUE(mine_long == x87.value && std::signbit(mine_long) == std::signbit(x87.value))
            << describe(a) << " op " << static_cast<int>(op) << " " << describe(b) << ": x87 " << std::hexfloat
            << x87.value;
        ASSERT_EQ(bits_of(loan::to_double(mine)), bits_of(x87.stored)) << describe(mine);
#endif
    }

    static std::string describe(const extended& e)
    {
        std::ostringstream text;
        text << (e.negative ? "-" : "+") << static_cast<int>(e.kind) << ":" << std::hex << e.significand << std::dec
             << "p" << e.exponent;
        return text.str();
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
    for (const std::uint64_t high :
         {0x8000000000000000U, 0xFFFFFFFFFFFFF800U, 0xC90FDAA22168C000U, 0xAAAAAAAAAAAAA800U}) {
        for (const std::uint64_t low : {0x0U, 0x1U, 0x3FFU, 0x400U, 0x401U, 0x7FFU, 0xC00U, 0x3U}) {
            s.push_back(high | low);
        }
    }
    s.push_back(0xFFFFFFFFFFFFFFFFU);
    s.push_back(0x8000000000000001U);
    return s;
}

TEST_F(differential, random_doubles)
{
    std::mt19937_64 random(1);
    for (long i = 0; i < loan_test::scaled_count(300000); ++i) {
        const extended a = random_double_operand(random);
        const extended b = random_double_operand(random);
        check(a, b, operation::multiply);
        check(a, b, operation::add);
        check(a, b, operation::subtract);
        if (HasFatalFailure()) return;
    }
}

TEST_F(differential, random_extended_operands)
{
    std::mt19937_64 random(2);
    for (long i = 0; i < loan_test::scaled_count(300000); ++i) {
        const std::int32_t span = i % 3 == 0 ? 70 : (i % 3 == 1 ? 4 : 1100);
        const extended a = random_extended_operand(random, span);
        const extended b = random_extended_operand(random, span);
        check(a, b, operation::multiply);
        check(a, b, operation::add);
        check(a, b, operation::subtract);
        if (HasFatalFailure()) return;
    }
}

TEST_F(differential, boundary_patterns)
{
    // Every pair of boundary significands, at exponent distances that exercise
    // carries, cancellation, a shifted-out sticky bit and the subnormal edge,
    // with both signs.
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
                        check(a, b, operation::add);
                        check(b, a, operation::add);
                        check(a, b, operation::multiply);
                        if (HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

TEST_F(differential, double_rounding_cases)
{
    // Values that round at 64 bits onto an exact double tie: the second rounding
    // then goes to even, where rounding once would have gone the other way.
    std::mt19937_64 random(3);
    long single_rounding_differs = 0;
    const long cases = loan_test::scaled_count(200000);
    for (long i = 0; i < cases; ++i) {
        const std::uint64_t tie = ((random() | 0x8000000000000000U) & ~std::uint64_t{0x7FF}) | 0x400U;
        const std::int32_t exponent = static_cast<std::int32_t>(random() % 200) - 100;
        const extended a = finite(false, tie, exponent);
        // A nudge below half the 64-bit rounding unit, either direction: the
        // 64-bit sum is the tie itself.
        const bool nudge_down = random() % 2 != 0;
        const extended nudge = finite(nudge_down, random() | 0x8000000000000000U,
                                      exponent - 65 - static_cast<std::int32_t>(random() % 10));
        check(a, nudge, operation::add);
        if (HasFatalFailure()) return;
        // Rounding the exact sum once would follow the nudge; twice goes to even.
        const bool kept_is_odd = ((tie >> 11) & 1) != 0;
        if (kept_is_odd == nudge_down) ++single_rounding_differs;
    }
    EXPECT_GT(single_rounding_differs, cases / 4);
    // Products of doubles whose exact value lies just off a 53-bit tie.
    for (long i = 0; i < cases; ++i) {
        const extended a = random_double_operand(random);
        const extended b = loan::to_extended(1.0 + std::ldexp(static_cast<double>(random() % 4096), -52));
        check(a, b, operation::multiply);
        if (HasFatalFailure()) return;
    }
}

}  // namespace

#ifndef NDEBUG
namespace {

// The test builds check the program's preconditions: a significand without
// its top bit set is not a 64-bit value this rounding may take.
TEST(extended_death, preconditions_are_checked)
{
    EXPECT_DEATH(static_cast<void>(loan::double_format::nearest_double(false, 1, 0, false)), "Assertion");
}

}  // namespace
#endif
