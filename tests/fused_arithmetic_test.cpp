// The fused path of the repayment year against the exact reference, the
// integer path and (where a build has one) the x87 unit: random operands,
// results constructed to land on and beside the midpoints between doubles
// after rounding to 64 bits, exact 64-bit ties, both signs, cancellation, and
// the subnormal and overflow edges where the integer path must take over.
// Builds without the fused path run the same checks on the integer fallback.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "fused_arithmetic.hpp"
#include "projection.hpp"
#include "test_scale.hpp"
#include "x87_reference.hpp"

namespace {

using loan::extended;
using loan_test::bits_of;

double reference_multiply(const extended& factor, double debt)
{
    return loan_test::reference_to_double(
        loan_test::reference_multiply(factor, loan_test::reference_to_extended(debt)));
}

double reference_subtract(double debt, double payment)
{
    return loan_test::reference_to_double(loan_test::reference_subtract(loan_test::reference_to_extended(debt),
                                                                        loan_test::reference_to_extended(payment)));
}

void check_multiply(const loan::fused_factor& factor, double debt)
{
    const double fused = loan::fused_multiply(factor, debt);
    ASSERT_EQ(bits_of(fused), bits_of(reference_multiply(factor.exact, debt)))
        << std::hexfloat << factor.high << " + " << factor.low << " times " << debt;
#ifdef LOAN_PROJECTION_HAVE_X87
    ASSERT_EQ(
        bits_of(fused),
        bits_of(
            loan_test::x87_operation(factor.exact, loan::to_extended(debt), loan_test::operation::multiply).stored));
#endif
}

void check_subtract(double debt, double payment)
{
    const double fused = loan::fused_subtract(debt, payment);
    ASSERT_EQ(bits_of(fused), bits_of(reference_subtract(debt, payment))) << std::hexfloat << debt << " - " << payment;
#ifdef LOAN_PROJECTION_HAVE_X87
    ASSERT_EQ(bits_of(fused), bits_of(loan_test::x87_operation(loan::to_extended(debt), loan::to_extended(payment),
                                                               loan_test::operation::subtract)
                                          .stored));
#endif
}

loan::fused_factor factor_of(const extended& e)
{
    const auto f = loan::fused_factor_of(e);
    EXPECT_TRUE(f.has_value());
    return f.value_or(loan::fused_factor{1.0, 0.0, loan::to_extended(1.0)});
}

// Yearly factors of rates as people type them, and 64-bit factors of any bits.
extended random_factor(std::mt19937_64& random)
{
    if (random() % 2 == 0) return loan::yearly_factor(static_cast<double>(random() % 100000) / 100);
    return {random() | 0x8000000000000000U, static_cast<std::int32_t>(random() % 12), false,
            loan::extended_class::finite};
}

// Any finite double, mostly of the magnitudes of debts, with both signs.
double random_double(std::mt19937_64& random)
{
    for (;;) {
        std::uint64_t bits = random();
        if (random() % 4 != 0) bits = (bits & 0x800FFFFFFFFFFFFFU) | ((1000 + random() % 60) << 52);
        const double d = std::bit_cast<double>(bits);
        if (std::isfinite(d)) return d;
    }
}

TEST(fused_arithmetic, reports_which_path_runs)
{
    std::cout << "fused path " << (loan::fused_path_available() ? "available" : "not available") << " here\n";
#if LOAN_PROJECTION_FUSED_PATH && (defined(__aarch64__) || defined(__s390x__))
    EXPECT_TRUE(loan::fused_path_available());
#endif
}

TEST(fused_arithmetic, random_operands)
{
    std::mt19937_64 random(81);
    for (long i = 0; i < loan_test::scaled_count(1000000); ++i) {
        const loan::fused_factor factor = factor_of(random_factor(random));
        const double debt = random_double(random);
        check_multiply(factor, debt);
        // Cancellation: a payment close to the debt, and any payment.
        const double payment =
            i % 3 == 0 ? debt * (1 + std::ldexp(static_cast<double>(random() % 1000), -50)) : random_double(random);
        check_subtract(debt, payment);
        if (HasFatalFailure()) return;
    }
}

// (high * 2^64 + low) / m and its remainder, for a small m, in 32-bit steps.
struct small_division {
    std::uint64_t quotient;  // assumed to fit 64 bits
    std::uint64_t remainder;
};

small_division divide_small(std::uint64_t high, std::uint64_t low, std::uint64_t m)
{
    std::uint64_t remainder = high % m;
    std::uint64_t quotient = 0;
    for (const std::uint64_t part : {low >> 32, low & 0xFFFFFFFFU}) {
        const std::uint64_t t = (remainder << 32) | part;
        quotient = (quotient << 32) | (t / m);
        remainder = t % m;
    }
    return {quotient, remainder};
}

TEST(fused_arithmetic, products_constructed_on_and_beside_midpoints)
{
    // debt = m * 2^k for a small odd m, and a 64-bit factor F chosen so that the
    // exact product F * m is X * 2^e + r: a 64-bit X whose last 11 bits put it
    // on, or one unit beside, a midpoint between doubles, and e low bits r that
    // decide the rounding to 64 bits (an exact 64-bit tie when r is half).
    // Rounding to 64 bits then lands on the midpoint or next to it, and the
    // second rounding goes to even where rounding once would not.
    std::mt19937_64 random(82);
    const std::uint64_t low_patterns[] = {0x400, 0x3FF, 0x401, 0xC00, 0xBFF};
    for (long i = 0; i < loan_test::scaled_count(200000); ++i) {
        const std::uint64_t m = 3 + 2 * (random() % 4);  // 3, 5, 7, 9
        const int e = std::bit_width(m);
        // F = (X * 2^e + r) / m lies in [2^63, 2^64) for X below 2^64 * m / 2^e.
        const std::uint64_t x_limit = divide_small(m, 0, std::uint64_t{1} << e).quotient;
        std::uint64_t x = 0x8000000000000000U + random() % (x_limit - 0x8000000000000000U);
        x = (x & ~std::uint64_t{0x7FF}) | low_patterns[random() % std::size(low_patterns)];
        const std::uint64_t high = x >> (64 - e);
        const std::uint64_t low = x << e;
        const std::uint64_t r = (m - divide_small(high, low, m).remainder) % m;  // below m, so below 2^e
        const small_division f = divide_small(high, low | r, m);
        ASSERT_EQ(f.remainder, 0U);
        ASSERT_GE(f.quotient, 0x8000000000000000U);
        const auto factor_exponent = static_cast<std::int32_t>(random() % 8);
        const loan::fused_factor factor = factor_of({f.quotient, factor_exponent, false, loan::extended_class::finite});
        const int k = static_cast<int>(random() % 40) - 20;
        const double debt = std::ldexp(static_cast<double>(m), k) * (random() % 2 == 0 ? 1 : -1);
        check_multiply(factor, debt);
        if (HasFatalFailure()) return;
    }
}

TEST(fused_arithmetic, differences_constructed_on_and_beside_midpoints)
{
    // payment = half a unit of the debt's last place, times (1 + j * 2^-52):
    // the exact difference lies on, or within a 64-bit unit of, the midpoint
    // below the debt, so rounding to 64 bits lands on it and the second
    // rounding goes to even. Also with the signs turned, and a power of two as
    // the debt, where the doubles below are twice as close.
    std::mt19937_64 random(83);
    for (long i = 0; i < loan_test::scaled_count(200000); ++i) {
        double debt = std::bit_cast<double>((random() & 0x000FFFFFFFFFFFFFU) | ((1000 + random() % 60) << 52));
        if (i % 16 == 0) debt = std::ldexp(1.0, static_cast<int>(random() % 60) - 10);
        const double unit = std::nextafter(debt, INFINITY) - debt;
        const auto j = static_cast<int>(random() % 41) - 20;
        const double payment = unit / 2 * (1 + std::ldexp(static_cast<double>(j), -52));
        const double sign = random() % 2 == 0 ? 1 : -1;
        check_subtract(sign * debt, sign * payment);
        check_subtract(sign * debt, -sign * payment);
        if (HasFatalFailure()) return;
    }
}

TEST(fused_arithmetic, edges_where_the_integer_path_takes_over)
{
    const double max = std::numeric_limits<double>::max();
    const double min_normal = std::numeric_limits<double>::min();
    const double min_subnormal = std::numeric_limits<double>::denorm_min();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double debts[] = {0.0,
                            -0.0,
                            min_subnormal,
                            -min_subnormal,
                            min_normal,
                            0x1p-899,
                            0x1p-900,
                            0x1p977,
                            0x1p978,
                            max,
                            -max,
                            max / 2,
                            inf,
                            -inf,
                            nan,
                            1.0,
                            0x1.fffffffffffffp0,
                            1e300,
                            1e-300,
                            4525.63125};
    for (const double rate : {0.0, 5.0, 6.8, 100.0, 1e6}) {
        const loan::fused_factor factor = factor_of(loan::yearly_factor(rate));
        for (const double debt : debts) {
            SCOPED_TRACE(rate);
            SCOPED_TRACE(debt);
            check_multiply(factor, debt);
            for (const double payment : debts) check_subtract(debt, payment);
            if (HasFatalFailure()) return;
        }
    }
    // Factors outside the range the splitting serves are left to the integer path.
    EXPECT_FALSE(loan::fused_factor_of(loan::to_extended(0x1p600)).has_value());
    EXPECT_FALSE(loan::fused_factor_of(loan::to_extended(inf)).has_value());
    EXPECT_FALSE(loan::fused_factor_of(loan::to_extended(0.0)).has_value());
}

TEST(fused_arithmetic, repayment_loop_matches_the_exact_reference)
{
    std::mt19937_64 random(84);
    for (int i = 0; i < 3000; ++i) {
        const double rate = static_cast<double>(random() % 3000) / 100;
        const double debt = static_cast<double>(random() % 10000000) / 100;
        const double payment = static_cast<double>(random() % 1000000) / 100;
        const loan::fused_factor factor = factor_of(loan::yearly_factor(rate));
        const int years = loan::fused_payment_years(factor, debt, payment, loan::max_payment_years);
        // The reference row whose graduation debt is this debt: one study year
        // of a loan equal to debt / factor would not be exact, so run the
        // reference repayment loop directly.
        extended balance = loan_test::reference_to_extended(debt);
        int expected = 0;
        while (loan_test::reference_to_double(balance) > 0 && expected < loan::max_payment_years) {
            balance = loan_test::reference_to_extended(
                loan_test::reference_to_double(loan_test::reference_multiply(factor.exact, balance)));
            balance = loan_test::reference_to_extended(loan_test::reference_to_double(
                loan_test::reference_subtract(balance, loan_test::reference_to_extended(payment))));
            ++expected;
        }
        ASSERT_EQ(years, expected) << rate << " " << debt << " " << payment;
    }
}

TEST(fused_arithmetic, typical_years_rarely_need_the_integer_path)
{
    // The fused path must settle nearly every year of everyday scenarios by
    // itself: a rounding test that sent many years to the integer path would
    // give the same bits, only slowly. About 1 year in 2,000 is expected.
    if (!loan::fused_path_available()) GTEST_SKIP() << "no fused multiply-add path on this machine";
    std::mt19937_64 random(85);
    long years = 0;
    long redone = 0;
    for (int i = 0; i < 2000; ++i) {
        const double rate = static_cast<double>(random() % 1201) / 100;
        const double loan_amount = static_cast<double>(50000 + random() % 1950000) / 100;
        const double payment =
            std::floor(loan_amount * (0.3 + static_cast<double>(random() % 3700) / 1000) * 100) / 100;
        const loan::fused_factor factor = factor_of(loan::yearly_factor(rate));
        for (int study_years = 4; study_years <= 10; ++study_years) {
            double debt = loan::project_row(rate, loan_amount, payment, study_years).graduation_debt;
            for (int year = 0; debt > 0 && year < loan::max_payment_years; ++year) {
                ++years;
                if (!loan::fused_year_decided(factor, debt, payment)) ++redone;
                debt = loan::fused_subtract(loan::fused_multiply(factor, debt), payment);
            }
        }
    }
    std::cout << redone << " of " << years << " repayment years redone on the integer path\n";
    EXPECT_GT(years, 100000);
    EXPECT_LT(redone * 1000, years) << redone << " of " << years;
}

}  // namespace
