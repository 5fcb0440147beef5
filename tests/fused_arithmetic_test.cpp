// The fused path's years against the exact reference and (where a build has
// one) the x87 unit: the interest, the payment and the study year, on random
// operands, on results constructed to land on and beside the midpoints between
// doubles after rounding to 64 bits, on exact 64-bit ties, with both signs and
// cancellation, and at the subnormal and overflow edges where the integer path
// must take over. Builds without the fused path run the same checks on the
// integer fallback.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <random>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <cpuid.h>
#elif (defined(__aarch64__) || defined(__arm__)) && defined(__linux__)
#include <sys/auxv.h>
#endif

#include "bits.hpp"
#include "exact_reference.hpp"
#include "projection_testing.hpp"
#include "test_scale.hpp"
#include "x87_reference.hpp"

namespace {

using loan::extended;
using loan_test::bits_of;

double reference_interest(const extended& factor, double debt)
{
    return loan_test::reference_to_double(
        loan_test::reference_multiply(factor, loan_test::reference_to_extended(debt)));
}

double reference_payment(double debt, double payment)
{
    return loan_test::reference_to_double(loan_test::reference_subtract(loan_test::reference_to_extended(debt),
                                                                        loan_test::reference_to_extended(payment)));
}

// factor * (debt + loan), the sum rounded to 64 bits, the product to 64 bits
// and then to a double.
double reference_borrowing(const extended& factor, double debt, double loan)
{
    const extended sum =
        loan_test::reference_add(loan_test::reference_to_extended(debt), loan_test::reference_to_extended(loan));
    return loan_test::reference_to_double(loan_test::reference_multiply(factor, sum));
}

loan::fused_terms terms_of(const extended& factor, double loan_amount = 0.0, double payment_amount = 0.0)
{
    const loan::extended loan = loan::to_extended(loan_amount);
    const loan::extended payment = loan::to_extended(payment_amount);
    if (const auto terms = loan::fused_terms_of({factor, loan, payment})) return *terms;
    ADD_FAILURE() << "no fused terms for the factor";
    return *loan::fused_terms_of({loan::to_extended(1.0), loan, payment});
}

void check_interest(const loan::fused_terms& terms, double debt)
{
    const double fused = loan::testing::fused_interest(terms, debt);
    ASSERT_EQ(bits_of(fused), bits_of(reference_interest(terms.exact.factor, debt)))
        << std::hexfloat << terms.factor_high << " + " << terms.factor_low << " times " << debt;
#ifdef LOAN_PROJECTION_HAVE_X87
    ASSERT_EQ(bits_of(fused), bits_of(loan_test::x87_operation(terms.exact.factor, loan::to_extended(debt),
                                                               loan_test::operation::multiply)
                                          .stored));
#endif
}

void check_payment(double debt, double payment)
{
    const loan::fused_terms terms = terms_of(loan::to_extended(1.0), 0.0, payment);
    const double fused = loan::testing::fused_payment(terms, debt);
    ASSERT_EQ(bits_of(fused), bits_of(reference_payment(debt, payment))) << std::hexfloat << debt << " - " << payment;
#ifdef LOAN_PROJECTION_HAVE_X87
    ASSERT_EQ(bits_of(fused), bits_of(loan_test::x87_operation(loan::to_extended(debt), loan::to_extended(payment),
                                                               loan_test::operation::subtract)
                                          .stored));
#endif
}

// A whole repayment year: the interest, stored, then the payment, stored.
void check_repayment(const loan::fused_terms& terms, double debt)
{
    const double fused = loan::testing::fused_repayment_year(terms, debt);
    ASSERT_EQ(bits_of(fused), bits_of(reference_payment(reference_interest(terms.exact.factor, debt), terms.payment)))
        << std::hexfloat << terms.factor_high << " + " << terms.factor_low << " times " << debt << " less "
        << terms.payment;
}

void check_borrowing(const loan::fused_terms& terms, double debt)
{
    const double fused = loan::testing::fused_borrowing_year(terms, debt);
    ASSERT_EQ(bits_of(fused), bits_of(reference_borrowing(terms.exact.factor, debt, terms.loan)))
        << std::hexfloat << terms.factor_high << " + " << terms.factor_low << " times (" << debt << " + " << terms.loan
        << ")";
#ifdef LOAN_PROJECTION_HAVE_X87
    // volatile keeps each step in its declared format: the sum at 64 bits.
    volatile long double sum = static_cast<long double>(debt) + static_cast<long double>(terms.loan);
    volatile long double product = loan_test::to_long_double(terms.exact.factor) * sum;
    volatile double stored = static_cast<double>(product);
    ASSERT_EQ(bits_of(fused), bits_of(stored));
#endif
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

// A double near `near` in magnitude (within 2^-12 .. 2^12 of it) with random
// low bits, either sign: study years add loans and debts of like size.
double random_nearby(std::mt19937_64& random, double near)
{
    for (;;) {
        const int shift = static_cast<int>(random() % 25) - 12;
        const double scaled = std::ldexp(std::fabs(near), shift);
        const std::uint64_t bits = (bits_of(scaled) & 0xFFF0000000000000U) | (random() & 0x000FFFFFFFFFFFFFU);
        const double d = std::bit_cast<double>(bits) * (random() % 3 == 0 ? -1 : 1);
        if (std::isfinite(d)) return d;
    }
}

// Whether the processor has fused multiply-add for doubles, asked of it (or of
// the kernel, which reads the processor's feature registers) directly.
bool processor_has_fused_multiply_add()
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
    // The FMA feature, and the system saving the registers it uses.
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
    const bool fma = (ecx & (1U << 12)) != 0;
    const bool osxsave = (ecx & (1U << 27)) != 0;
    if (!fma || !osxsave) return false;
    unsigned xcr0_low = 0;
    unsigned xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    return (xcr0_low & 6U) == 6U;  // SSE and AVX state
#elif defined(__aarch64__) && defined(__linux__)
    return (getauxval(AT_HWCAP) & HWCAP_FP) != 0;  // FMADD is part of the base floating point
#elif defined(__arm__) && defined(__linux__)
    return (getauxval(AT_HWCAP) & HWCAP_ARM_VFPv4) != 0;  // VFMA came with VFPv4
#elif defined(__s390x__)
    return true;  // MADBR is part of every z/Architecture processor's binary floating point
#else
    return false;
#endif
}

// Whether double expressions are evaluated here in a wider format (the x87
// unit's 64-bit significands): then 1 + 2^-60 - 1 is not zero.
bool doubles_carry_excess_precision()
{
    volatile double one = 1.0;
    volatile double tiny = 0x1p-60;
    const double difference = (one + tiny) - one;
    return difference != 0;
}

TEST(fused_arithmetic, runs_where_the_build_and_the_processor_have_it)
{
    // The program carries the fused path for 64-bit x86, ARM and IBM Z, in
    // builds that may use more than portable arithmetic and whose double
    // arithmetic has no excess precision, and takes it where the processor
    // has the instruction.
#if defined(__x86_64__) || defined(__aarch64__) || defined(__s390x__)
    constexpr bool target_carries_it = true;
#else
    constexpr bool target_carries_it = false;
#endif
#if defined(LOAN_PROJECTION_PORTABLE_ARITHMETIC)
    constexpr bool portable_build = true;
#else
    constexpr bool portable_build = false;
#endif
    const bool excess_precision = doubles_carry_excess_precision();
    const bool processor_has_it = processor_has_fused_multiply_add();
    std::cout << "fused path " << (loan::fused_path_available() ? "available" : "not available")
              << " here; target carries it: " << target_carries_it << ", portable build: " << portable_build
              << ", excess precision: " << excess_precision << ", processor has it: " << processor_has_it << "\n";
    EXPECT_EQ(loan::fused_path_available(),
              target_carries_it && !portable_build && !excess_precision && processor_has_it);
    // A build without the fused path decides nothing on it, not even an
    // everyday year: every year is the integer path's.
    if (!target_carries_it || portable_build || excess_precision) {
        const loan::fused_terms terms = terms_of(loan::yearly_factor(5), 1000, 500);
        EXPECT_FALSE(loan::testing::fused_borrowing_year_decided(terms, 4000));
        EXPECT_FALSE(loan::testing::fused_repayment_year_decided(terms, 4000));
    }
}

// Random operands, one kind of step a test, so that the suite's runs in
// parallel share them out.
TEST(fused_arithmetic, random_interest_and_payments)
{
    std::mt19937_64 random(81);
    for (long i = 0; i < loan_test::scaled_count(1000000); ++i) {
        const double debt = random_double(random);
        check_interest(terms_of(random_factor(random)), debt);
        // Cancellation: a payment close to the debt, and any payment.
        const double payment =
            i % 3 == 0 ? debt * (1 + std::ldexp(static_cast<double>(random() % 1000), -50)) : random_double(random);
        check_payment(debt, payment);
        if (HasFatalFailure()) return;
    }
}

TEST(fused_arithmetic, random_study_years)
{
    std::mt19937_64 random(87);
    for (long i = 0; i < loan_test::scaled_count(1000000); ++i) {
        const double debt = random_double(random);
        const double loan_amount = i % 2 == 0 ? random_nearby(random, debt) : random_double(random);
        check_borrowing(terms_of(random_factor(random), loan_amount), debt);
        if (HasFatalFailure()) return;
    }
}

TEST(fused_arithmetic, random_repayment_years)
{
    std::mt19937_64 random(88);
    for (long i = 0; i < loan_test::scaled_count(1000000); ++i) {
        const double debt = random_double(random);
        check_repayment(terms_of(random_factor(random), 0.0, random_nearby(random, debt)), debt);
        if (HasFatalFailure()) return;
    }
}

// (high * 2^64 + low) / m, for a quotient that fits 64 bits, and its
// remainder, one bit at a time.
struct division_128 {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

division_128 divide_128_full(std::uint64_t high, std::uint64_t low, std::uint64_t m)
{
    std::uint64_t remainder = 0;
    std::uint64_t quotient = 0;
    for (int bit = 127; bit >= 0; --bit) {
        const std::uint64_t next = bit >= 64 ? (high >> (bit - 64)) & 1 : (low >> bit) & 1;
        const bool carry = (remainder >> 63) != 0;  // the shifted remainder has 65 bits
        remainder = (remainder << 1) | next;
        quotient <<= 1;
        if (carry || remainder >= m) {
            remainder -= m;
            quotient |= 1;
        }
    }
    return {quotient, remainder};
}

std::uint64_t divide_128(std::uint64_t high, std::uint64_t low, std::uint64_t m)
{
    return divide_128_full(high, low, m).quotient;
}

std::uint64_t remainder_128(std::uint64_t high, std::uint64_t low, std::uint64_t m)
{
    return divide_128_full(high, low, m).remainder;
}

// Midpoint patterns for the last 11 bits of a 64-bit value: on the midpoint
// between doubles, one unit below and above it, and the same at odd places.
constexpr std::uint64_t low_patterns[] = {0x400, 0x3FF, 0x401, 0xC00, 0xBFF};

TEST(fused_arithmetic, products_constructed_on_and_beside_midpoints)
{
    // An operand m * 2^k for a small odd m, and a 64-bit factor F chosen so
    // that the exact product F * m is X * 2^e + r: a 64-bit X whose last 11
    // bits put it on, or one unit beside, a midpoint between doubles, and e
    // low bits r that decide the rounding to 64 bits (an exact 64-bit tie when
    // r is half). Rounding to 64 bits then lands on the midpoint or next to
    // it, and the second rounding goes to even where rounding once would not.
    // The operand is the debt of a repayment year, and the sum of a study
    // year's debt and loan, split both ways.
    std::mt19937_64 random(82);
    for (long i = 0; i < loan_test::scaled_count(200000); ++i) {
        const std::uint64_t m = 3 + 2 * (random() % 4);  // 3, 5, 7, 9
        const int e = std::bit_width(m);
        // F = (X * 2^e + r) / m lies in [2^63, 2^64) for X below 2^64 * m / 2^e.
        const std::uint64_t x_limit = divide_128(m, 0, std::uint64_t{1} << e);
        std::uint64_t x = 0x8000000000000000U + random() % (x_limit - 0x8000000000000000U);
        x = (x & ~std::uint64_t{0x7FF}) | low_patterns[random() % std::size(low_patterns)];
        const std::uint64_t high = x >> (64 - e);
        const std::uint64_t low = x << e;
        const std::uint64_t r = (m - remainder_128(high, low, m)) % m;  // below m, so below 2^e
        const std::uint64_t f = divide_128(high, low | r, m);
        ASSERT_EQ(remainder_128(high, low | r, m), 0U);
        ASSERT_GE(f, 0x8000000000000000U);
        const auto factor_exponent = static_cast<std::int32_t>(random() % 8);
        const extended factor{f, factor_exponent, false, loan::extended_class::finite};
        const int k = static_cast<int>(random() % 40) - 20;
        const double operand = std::ldexp(static_cast<double>(m), k) * (random() % 2 == 0 ? 1 : -1);
        check_interest(terms_of(factor), operand);
        // And as a repayment year, with a payment of about the same size, so
        // that the year takes its common path.
        const double payment = random_nearby(random, std::ldexp(operand, factor_exponent - 3));
        check_repayment(terms_of(factor, 0.0, payment), operand);
        // operand = debt + loan, with the debt anywhere from half to twice it
        // (the difference is then exact), or nothing owed yet.
        const double debt = i % 8 == 0 ? 0.0 : operand * (0.5 + static_cast<double>(random() % 1024) / 683);
        check_borrowing(terms_of(factor, operand - debt), debt);
        if (HasFatalFailure()) return;
    }
}

TEST(fused_arithmetic, study_years_whose_sum_is_wider_than_a_double)
{
    // The sum of a study year's debt and loan can have up to 64 bits, which
    // the extended addition keeps whole. A 58-bit S = D + L, with D a 53-bit
    // debt (its last 5 bits clear) and L a 53-bit loan, and a 64-bit factor
    // F = floor(X * 2^58 / S) for X of a midpoint pattern: F * S then lies
    // within S of X * 2^58, so that rounding it to 64 bits lands on X or next
    // to it.
    std::mt19937_64 random(86);
    for (long i = 0; i < loan_test::scaled_count(200000); ++i) {
        const std::uint64_t s = (std::uint64_t{1} << 57) | (random() & ((std::uint64_t{1} << 57) - 1)) | 1;
        std::uint64_t l = (std::uint64_t{1} << 52) | (random() & ((std::uint64_t{1} << 52) - 1));
        l = (l & ~std::uint64_t{31}) | (s & 31);  // so that D = S - L ends in five zeros
        const std::uint64_t d = s - l;
        // X in [2^63, 64 S), so that F lies in [2^63, 2^64).
        std::uint64_t x = 0x8000000000000000U + random() % ((s << 6) - 0x8000000000000000U);
        x = (x & ~std::uint64_t{0x7FF}) | low_patterns[random() % std::size(low_patterns)];
        const std::uint64_t f = divide_128(x >> 6, x << 58, s);
        ASSERT_GE(f, 0x8000000000000000U);
        const extended factor{f, static_cast<std::int32_t>(random() % 8), false, loan::extended_class::finite};
        const int k = static_cast<int>(random() % 40) - 60;
        const double sign = random() % 2 == 0 ? 1 : -1;
        // Both exact: D has at most 53 significant bits, L 53.
        const double debt = sign * std::ldexp(static_cast<double>(d), k);
        const double loan_amount = sign * std::ldexp(static_cast<double>(l), k);
        check_borrowing(terms_of(factor, loan_amount), debt);
        if (HasFatalFailure()) return;
    }
    // Sums of 65 and 66 bits, which the extended addition rounds to 64: a
    // 53-bit debt D and a 53-bit loan L 11 or 12 places lower, and a factor
    // that puts the product of the rounded sum on or beside a midpoint. The
    // exact sum is a whisker away from the rounded one, so these years are
    // right only if the fused path leaves them to the integer path.
    for (long i = 0; i < loan_test::scaled_count(200000); ++i) {
        // With a shift of 11 the sum has 65 bits only when it carries into a
        // new binade, so half of those debts lie just below 2^53.
        const int shift = 11 + static_cast<int>(i % 2);
        const std::uint64_t d = shift == 11 && i % 4 == 0
                                    ? (std::uint64_t{1} << 53) - 1 - (random() & ((std::uint64_t{1} << 41) - 1))
                                    : (std::uint64_t{1} << 52) | (random() & ((std::uint64_t{1} << 52) - 1));
        const std::uint64_t l = (std::uint64_t{1} << 52) | (random() & ((std::uint64_t{1} << 52) - 1)) | 1;
        // S = D * 2^shift + L in two words, then rounded to 64 bits (ties to even).
        const std::uint64_t low = (d << shift) + l;
        const std::uint64_t high = (d >> (64 - shift)) + (low < l ? 1 : 0);
        const int extra = std::bit_width(high);  // bits beyond 64: 0, 1 or 2
        const std::uint64_t dropped = low & ((std::uint64_t{1} << extra) - 1);
        if (extra == 0) continue;  // 64 bits: nothing to round
        std::uint64_t rounded = (low >> extra) | (high << (64 - extra));
        const std::uint64_t half = std::uint64_t{1} << (extra - 1);
        if (dropped > half || (dropped == half && (rounded & 1) != 0)) ++rounded;
        if (rounded == 0) continue;  // carried out of 64 bits (S = 2^65 - 1 only)
        // X in [S64 / 2, S64), so that F = X * 2^64 / S64 lies in [2^63, 2^64).
        std::uint64_t x = (rounded >> 1) + 1 + random() % ((rounded >> 1) - 1);
        x = (x & ~std::uint64_t{0x7FF}) | low_patterns[random() % std::size(low_patterns)];
        if (x >= rounded) continue;
        const std::uint64_t f = divide_128(x, 0, rounded);
        ASSERT_GE(f, 0x8000000000000000U);
        const extended factor{f, static_cast<std::int32_t>(random() % 8), false, loan::extended_class::finite};
        const int k = static_cast<int>(random() % 40) - 20;
        const double sign = random() % 2 == 0 ? 1 : -1;
        const double debt = sign * std::ldexp(static_cast<double>(d), k + shift);
        const double loan_amount = sign * std::ldexp(static_cast<double>(l), k);
        check_borrowing(terms_of(factor, loan_amount), debt);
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
        check_payment(sign * debt, sign * payment);
        check_payment(sign * debt, -sign * payment);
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
    const double values[] = {0.0,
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
                             0x1.0000000000001p0,
                             1e300,
                             1e-300,
                             4525.63125,
                             -4525.63125};
    for (const double rate : {0.0, 5.0, 6.8, 100.0, 1e6}) {
        for (const double other : values) {
            const loan::fused_terms terms = terms_of(loan::yearly_factor(rate), other);
            for (const double debt : values) {
                SCOPED_TRACE(rate);
                SCOPED_TRACE(debt);
                SCOPED_TRACE(other);
                check_interest(terms, debt);
                check_borrowing(terms, debt);
                check_payment(debt, other);
                check_repayment(terms_of(terms.exact.factor, 0.0, other), debt);
                if (HasFatalFailure()) return;
            }
        }
    }
    // Factors outside the range the splitting serves are left to the integer path.
    for (const double factor : {0x1p600, 0x1p-600, inf, nan, 0.0}) {
        const loan::integer_terms terms{loan::to_extended(factor), loan::to_extended(1.0), loan::to_extended(1.0)};
        EXPECT_FALSE(loan::fused_terms_of(terms).has_value()) << factor;
    }
}

// The full repayment loop of the exact reference, every year run.
int reference_payment_years(const extended& factor, double debt, double payment)
{
    int years = 0;
    while (debt > 0 && years < loan::max_payment_years) {
        debt = reference_payment(reference_interest(factor, debt), payment);
        ++years;
    }
    return years;
}

TEST(fused_arithmetic, repayment_loop_matches_the_exact_reference)
{
    std::mt19937_64 random(84);
    for (int i = 0; i < 3000; ++i) {
        const double rate = static_cast<double>(random() % 3000) / 100;
        const double debt = static_cast<double>(random() % 10000000) / 100;
        const double payment = static_cast<double>(random() % 1000000) / 100;
        const loan::fused_terms terms = terms_of(loan::yearly_factor(rate), 0.0, payment);
        const int expected = reference_payment_years(terms.exact.factor, debt, payment);
        for (const loan::repayment_end end :
             {loan::repayment_end::when_cap_is_certain, loan::repayment_end::after_every_year}) {
            ASSERT_EQ(loan::testing::fused_payment_years(terms, debt, end), expected)
                << rate << " " << debt << " " << payment;
        }
    }
}

TEST(fused_arithmetic, typical_years_rarely_need_the_integer_path)
{
    // The fused path must settle nearly every year of everyday scenarios by
    // itself: a rounding test that sent many years to the integer path would
    // give the same bits, only slowly. About 1 repayment year in 2,000 is
    // expected.
    if (!loan::fused_path_available()) GTEST_SKIP() << "no fused multiply-add path on this machine";
    std::mt19937_64 random(85);
    long study_years = 0;
    long study_years_redone = 0;
    long repayment_years = 0;
    long repayment_years_redone = 0;
    for (int i = 0; i < 2000; ++i) {
        const double rate = static_cast<double>(random() % 1201) / 100;
        const double loan_amount = static_cast<double>(50000 + random() % 1950000) / 100;
        const double payment =
            std::floor(loan_amount * (0.3 + static_cast<double>(random() % 3700) / 1000) * 100) / 100;
        const loan::fused_terms terms = terms_of(loan::yearly_factor(rate), loan_amount, payment);
        double graduation_debt = 0.0;
        for (int year = 1; year <= loan::last_study_years; ++year) {
            ++study_years;
            if (!loan::testing::fused_borrowing_year_decided(terms, graduation_debt)) ++study_years_redone;
            graduation_debt = loan::testing::fused_borrowing_year(terms, graduation_debt);
            if (year < loan::first_study_years) continue;
            double debt = graduation_debt;
            for (int k = 0; debt > 0 && k < loan::max_payment_years; ++k) {
                ++repayment_years;
                if (!loan::testing::fused_repayment_year_decided(terms, debt)) ++repayment_years_redone;
                debt = loan::testing::fused_repayment_year(terms, debt);
            }
        }
    }
    std::cout << study_years_redone << " of " << study_years << " study years and " << repayment_years_redone << " of "
              << repayment_years << " repayment years redone on the integer path\n";
    EXPECT_GT(repayment_years, 100000);
    EXPECT_LT(repayment_years_redone * 1000, repayment_years);
    EXPECT_LT(study_years_redone * 1000, study_years);
}

}  // namespace
