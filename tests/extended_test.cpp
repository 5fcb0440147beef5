// The software extended type: fixed values, a table of the edge cases of each
// rounding step and of division by a whole number, and random and constructed
// operands compared bit for bit with the exact reference on every build, and
// with the x87 unit where a build has one.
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

TEST(extended, edge_cases_of_division_by_a_whole_number)
{
    // Worked out with exact rational arithmetic. The quotient of a 64-bit
    // significand by a divisor that is not a power of two never lies on a
    // 64-bit midpoint, nor rounds up into the next binade (extended.hpp argues
    // why): the rows come as close as the divisors allow, on both sides, and
    // include quotients whose words stop exactly on a midpoint, where only the
    // remainder shows that the quotient lies above it.
    struct row {
        const char* what;
        extended dividend;
        std::uint32_t divisor;
        extended expected;
    };
    const std::uint64_t one = 0x8000000000000000U;
    const std::uint64_t ones = 0xFFFFFFFFFFFFFFFFU;
    const std::uint32_t max_divisor = 0xFFFFFFFFU;
    const extended nan = loan::to_extended(std::numeric_limits<double>::quiet_NaN());
    const extended inf = loan::to_extended(std::numeric_limits<double>::infinity());
    const row rows[] = {
        {"an exact quotient", finite(false, 0xC000000000000000U, 0), 3, finite(false, one, -1)},
        {"an exact quotient by 12", finite(true, ones, 0), 12, finite(true, 0xAAAAAAAAAAAAAAAAU, -3)},
        {"an exact quotient by 2^32 - 1", finite(false, ones, 0), max_divisor, finite(false, 0x8000000080000000U, -31)},
        {"divisor 1", finite(true, 0x9234567890ABCDEFU, 5), 1, finite(true, 0x9234567890ABCDEFU, 5)},
        {"divisor 2", finite(false, ones, 0), 2, finite(false, ones, -1)},
        {"divisor 2^31", finite(false, one + 1, -40), 0x80000000U, finite(false, one + 1, -71)},
        {"1/3 rounds up", finite(false, one, 0), 3, finite(false, 0xAAAAAAAAAAAAAAABU, -2)},
        {"1/7 rounds down", finite(false, one, 0), 7, finite(false, 0x9249249249249249U, -3)},
        {"1/12 rounds up", finite(false, one, 0), 12, finite(false, 0xAAAAAAAAAAAAAAABU, -4)},
        {"1/100 rounds down", finite(false, one, 0), 100, finite(false, 0xA3D70A3D70A3D70AU, -7)},
        {"10/100 rounds up", finite(false, 0xA000000000000000U, 3), 100, finite(false, 0xCCCCCCCCCCCCCCCDU, -4)},
        {"a third of a unit above a midpoint", finite(false, 0xFCA9D37952E6B437U, 0), 3,
         finite(false, 0xA87137A637447825U, -1)},
        {"a third of a unit below a midpoint", finite(true, 0xC3171FF4A6A3A451U, 0), 3,
         finite(true, 0x820F6AA319C26D8BU, -1)},
        {"just above a midpoint by 2^32 - 1", finite(false, 0xFFFFFFFF00000001U, 0), max_divisor,
         finite(false, 0x8000000000000001U, -31)},
        {"just below a midpoint by 2^32 - 1", finite(false, 0xFFFFFFFFFFFFFFFEU, 0), max_divisor,
         finite(false, 0x800000007FFFFFFFU, -31)},
        {"1/(2^32 - 1): only the remainder says above the midpoint", finite(false, one, 0), max_divisor,
         finite(false, 0x8000000080000001U, -32)},
        {"only the remainder says above the midpoint", finite(true, 0xBA01F218C5FE0DE7U, 0), max_divisor,
         finite(true, 0xBA01F21980000001U, -32)},
        {"one unit less: below the midpoint", finite(false, 0xBA01F218C5FE0DE6U, 0), max_divisor,
         finite(false, 0xBA01F2197FFFFFFFU, -32)},
        {"only the remainder says above the midpoint (2^31 + 3)", finite(false, 0x800000017555554CU, 0), 0x80000003U,
         finite(false, 0xFFFFFFFCEAAAAAABU, -32)},
        {"the largest significand by 7", finite(false, ones, 0), 7, finite(false, 0x9249249249249249U, -2)},
        {"the quotient nearest below a power of two stays in its binade", finite(false, 0xBFFFFFFFFFFFFFFFU, 0), 3,
         finite(false, ones, -2)},
        {"the smallest significand above one by 2^32 - 1", finite(false, one + 1, 0), max_divisor,
         finite(false, 0x8000000080000002U, -32)},
        {"+0", loan::to_extended(0.0), 7, loan::to_extended(0.0)},
        {"-0", loan::to_extended(-0.0), max_divisor, loan::to_extended(-0.0)},
        {"+infinity", inf, 12, inf},
        {"-infinity", loan::to_extended(-std::numeric_limits<double>::infinity()), 3,
         loan::to_extended(-std::numeric_limits<double>::infinity())},
        {"a NaN keeps its sign", loan::to_extended(-std::numeric_limits<double>::quiet_NaN()), 12,
         loan::to_extended(-std::numeric_limits<double>::quiet_NaN())},
        {"a positive NaN", nan, 1, nan},
    };
    for (const row& r : rows) {
        const extended result = loan::divide(r.dividend, r.divisor);
        EXPECT_TRUE(loan_test::same_bits(result, r.expected))
            << r.what << ": got " << (result.negative ? "-" : "") << static_cast<int>(result.kind) << " " << std::hex
            << result.significand << std::dec << " * 2^" << result.exponent;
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

    // The quotient against the exact reference and the x87 division; then, as
    // above, stored to a double.
    static void check_divide(const extended& a, std::uint32_t divisor)
    {
        const extended mine = loan::divide(a, divisor);
        const extended reference = loan_test::reference_divide(a, divisor);
        ASSERT_TRUE(loan_test::same_bits(mine, reference))
            << describe(a) << " / " << divisor << ": got " << describe(mine) << ", exact reference "
            << describe(reference);
        ASSERT_EQ(bits_of(loan::to_double(mine)), bits_of(loan_test::reference_to_double(reference))) << describe(mine);
#ifdef LOAN_PROJECTION_HAVE_X87
        const loan_test::x87_result x87 = loan_test::x87_divide(a, divisor);
        const long double mine_long = loan_test::to_long_double(mine);
        if (std::isnan(x87.value)) {
            ASSERT_EQ(mine.kind, extended_class::nan);
            return;
        }
        ASSERT_TRUE(mine_long == x87.value && std::signbit(mine_long) == std::signbit(x87.value))
            << describe(a) << " / " << divisor << ": x87 " << std::hexfloat << x87.value;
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

// A divisor from 1 to 2^32 - 1 whose length in bits is itself random, so that
// short and long divisors come as often.
std::uint32_t random_divisor(std::mt19937_64& random)
{
    const auto divisor = static_cast<std::uint32_t>(random() >> (32 + random() % 32));
    return divisor == 0 ? 1 : divisor;
}

TEST_F(differential, division_of_random_operands)
{
    std::mt19937_64 random(6);
    for (long i = 0; i < loan_test::scaled_count(100000); ++i) {
        const extended a = i % 2 == 0 ? random_double_operand(random) : random_extended_operand(random, 1100);
        check_divide(a, random_divisor(random));
        check_divide(a, static_cast<std::uint32_t>(1 + random() % 128));
        check_divide(a, 12);
        check_divide(a, 0xFFFFFFFFU - static_cast<std::uint32_t>(random() % 16));
        if (HasFatalFailure()) return;
    }
    for (const extended special :
         {loan::to_extended(0.0), loan::to_extended(-0.0), loan::to_extended(std::numeric_limits<double>::infinity()),
          loan::to_extended(-std::numeric_limits<double>::infinity()),
          loan::to_extended(std::numeric_limits<double>::quiet_NaN()),
          loan::to_extended(-std::numeric_limits<double>::quiet_NaN())}) {
        for (const std::uint32_t divisor : {1U, 3U, 12U, 0x80000000U, 0xFFFFFFFFU}) check_divide(special, divisor);
    }
    for (const std::uint64_t s : boundary_significands()) {
        for (const std::uint32_t divisor : {1U, 2U, 3U, 5U, 7U, 12U, 100U, 0x80000001U, 0xFFFFFFFBU, 0xFFFFFFFFU}) {
            check_divide(finite(false, s, 0), divisor);
            check_divide(finite(true, s, -1074), divisor);
        }
    }
}

TEST_F(differential, division_near_midpoints)
{
    // Quotients within a few units of a midpoint between 64-bit values. For a
    // divisor o * 2^a with o odd and of L bits, a midpoint is T * 2^-g with T
    // odd and of 65 bits (times 2^-a); the dividend m = (o * T + delta) / 2^g,
    // for a small odd delta, lies delta / (o * 2^g) from it, on delta's side.
    // T = (m * 2^g - delta) / o is a whole number when m * 2^g = delta (mod o),
    // so m runs through one residue class mod o. T has 65 bits for g = L and m above the normalised
    // divisor o * 2^(64 - L), and for g = L + 1 and m below it (as |delta| <
    // 2^L); and T is odd because o is and delta is.
    std::mt19937_64 random(7);
    long cases = 0;
    const long wanted = loan_test::scaled_count(100000);
    while (cases < wanted) {
        std::uint32_t divisor = 0;
        switch (random() % 4) {
        case 0:
            divisor = static_cast<std::uint32_t>(3 + random() % 200);
            break;
        case 1:  // the remainder decides only for divisors above 2^31
            divisor = static_cast<std::uint32_t>(random() | 0x80000001U);
            break;
        default:
            divisor = random_divisor(random);
            break;
        }
        if ((divisor & (divisor - 1)) == 0) continue;  // a power of two divides exactly
        const std::uint64_t odd = divisor >> std::countr_zero(divisor);
        const int length = std::bit_width(odd);
        const bool above = random() % 2 != 0;
        const int g = above ? length : length + 1;
        const std::int64_t deltas[] = {-3, -1, 1, 3};
        const std::int64_t delta = deltas[random() % 4];

        // 2^-g mod o, from 2^-1 = (o + 1) / 2; then m's residue.
        std::uint64_t inverse = 1;
        for (int i = 0; i < g; ++i) inverse = inverse * ((odd + 1) / 2) % odd;
        const std::uint64_t magnitude = static_cast<std::uint64_t>(delta < 0 ? -delta : delta) % odd;
        const std::uint64_t delta_residue = delta < 0 ? odd - magnitude : magnitude;
        const std::uint64_t residue = delta_residue * inverse % odd;

        const std::uint64_t normalised = odd << (64 - length);
        const std::uint64_t low = above ? normalised + 1 : std::uint64_t{1} << 63;
        const std::uint64_t high = above ? ~std::uint64_t{0} : normalised - 1;
        const std::uint64_t start = low + random() % (high - low + 1);
        std::uint64_t m = start - (start - residue) % odd;
        if (m < low) {
            if (high - m < odd) continue;  // no member of the class in the range
            m += odd;
        }
        const auto exponent = static_cast<std::int32_t>(random() % 400) - 200;
        const extended dividend = finite(random() % 2 != 0, m, exponent);
        check_divide(dividend, divisor);
        if (HasFatalFailure()) return;

        // The result is T's neighbour on delta's side, (T + 1) / 2 or
        // (T - 1) / 2: o * T = m * 2^g - delta holds modulo 2^64.
        const extended q = loan::divide(dividend, divisor);
        const std::uint64_t t = delta > 0 ? 2 * q.significand - 1 : 2 * q.significand + 1;
        ASSERT_EQ(odd * t, (m << g) - static_cast<std::uint64_t>(delta))
            << describe(dividend) << " / " << divisor << " = " << describe(q) << ", delta " << delta;
        ++cases;
    }
}

TEST_F(differential, division_of_the_plan_rates_by_twelve)
{
    // A monthly plan's factor, 1 + (0.01 * rate) / 12, each step rounded to 64
    // bits: for the rates the program is asked about and random ones.
    std::vector<double> rates = {0.0, 5.0, 6.8, 10.0, 100.0, 100000.0, 0.01, 99.99, 1e-300, 1e300};
    std::mt19937_64 random(8);
    for (long i = 0; i < loan_test::scaled_count(20000); ++i) {
        // Rates as typed, with two decimals, up to 100 and up to 100000.
        const std::uint64_t hundredths = random() % (i % 2 == 0 ? 10001 : 10000001);
        rates.push_back(static_cast<double>(hundredths) / 100);
        // And any double below 100000.
        rates.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * 100000);
    }
    const extended hundredth = loan::to_extended(0.01);
    const extended one = loan::to_extended(1.0);
    for (const double rate : rates) {
        const extended annual = loan::multiply(hundredth, loan::to_extended(rate));
        check(hundredth, loan::to_extended(rate), operation::multiply);
        check_divide(annual, 12);
        check(one, loan::divide(annual, 12), operation::add);
        if (HasFatalFailure()) return;
    }
    // The rate 0 gives a factor of exactly 1.
    EXPECT_TRUE(
        loan_test::same_bits(loan::add(one, loan::divide(loan::multiply(hundredth, loan::to_extended(0.0)), 12)), one));
}

}  // namespace

#ifndef NDEBUG
namespace {

// The test builds check the program's preconditions: a significand without
// its top bit set is not a 64-bit value this rounding may take.
TEST(extended_death, preconditions_are_checked)
{
    EXPECT_DEATH(static_cast<void>(loan::double_format::nearest_double(false, 1, 0, false)), "Assertion");
    // Nor is 0 a divisor.
    EXPECT_DEATH(static_cast<void>(loan::divide(loan::to_extended(1.0), 0)), "Assertion");
}

}  // namespace
#endif
