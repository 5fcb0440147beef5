#include "fused_arithmetic.hpp"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "double_format.hpp"
#include "projection_testing.hpp"

// On x86-64 the fused functions are compiled for processors with the
// instruction, and entered only after fused_path_available() has seen it. Code
// for that target cannot be inlined into code for the baseline, so the loops
// that run the fused years are flattened: every call in them is inlined, the
// loop templates and the year functions included, and all of it is compiled
// for the fused target. The integer path's years stay out of line (noinline).
#if LOAN_PROJECTION_FUSED_PATH && defined(__x86_64__)
#define LOAN_PROJECTION_FUSED_TARGET __attribute__((target("fma")))
#else
#define LOAN_PROJECTION_FUSED_TARGET
#endif
#if LOAN_PROJECTION_FUSED_PATH
#define LOAN_PROJECTION_FUSED_LOOP LOAN_PROJECTION_FUSED_TARGET __attribute__((flatten))
#else
#define LOAN_PROJECTION_FUSED_LOOP
#endif

namespace loan {

namespace {

// A factor is split only within these binary exponents, so that its low part
// and every error term below stay far from the subnormal range.
constexpr int factor_exponent_limit = 500;

// Results within 2^-899 .. 2^978 (in magnitude), whose exponent fields are
// 124 to 2000: no error term underflows and nothing overflows. Zeros,
// subnormals, infinities and NaN fall outside. A build without the fused path
// has no safe range, and so no window within it (its double operations need
// not round once, nor its fma be fused): every fast step below, which decides
// only within them, is then undecided, and every year, in the loops and in
// the testing entry points alike, is the integer path's.
constexpr std::uint64_t lowest_safe_field = 124;
constexpr std::uint64_t highest_safe_field = 2000;

// A year the fast steps leave undecided, done on the integer path; out of
// line, so that the loops stay small.
[[gnu::noinline]] double undecided_borrowing_year(const integer_terms& terms, double debt)
{
    return integer_borrowing_year(terms, debt);
}

[[gnu::noinline]] double undecided_repayment_year(const integer_terms& terms, double debt)
{
    return integer_repayment_year(terms, debt);
}

// A double result of the fast path, and whether it is the right one.
struct fast_result {
    double value;
    bool decided;
};

inline bool in_safe_range(double c)
{
    const std::uint64_t field = (double_format::bits_of(c) << 1) >> (double_format::fraction_bits + 1);
    return LOAN_PROJECTION_FUSED_PATH != 0 && field - lowest_safe_field <= highest_safe_field - lowest_safe_field;
}

// Whether c, a double next to the exact result x, is what rounding x first to
// 64 bits and then to a double gives, judged from `residual`, x - c computed
// with an error of at most e. The test is that c + RN(residual * k) rounds
// back to c, with k = 1 + 2^-11 + 2^-21. Let h be half the gap from c to its
// neighbour on the residual's side (the gap below a power of two is half the
// gap above it; the test's own rounding takes the right side). The budget:
//   - c + t rounding to c means |t| <= h, and t = RN(residual * k) means
//     |residual| * k * (1 - 2^-53) <= |t|;
//     so |residual| <= h / (k * (1 - 2^-53)) <= h * (1 - 2^-11 - 2^-22 + 2^-30);
//   - |x - c| <= |residual| + e;
//   - rounding x to 64 bits moves it by at most half a unit in its 64th bit,
//     2^-11 * h (x lies on c's side within h, so in the binade h belongs to);
//   - so the 64-bit value lies within h * (1 - 2^-22 + 2^-30) + e of c:
//     strictly inside c's rounding interval, never on its midpoint, as long as
//     e < h * (2^-22 - 2^-30). Then rounding it to a double gives c.
// With h >= 2^-54 * |c|, any e below 2^-77 * |c| is within budget; each
// caller states its e. Within the safe range nothing underflows or overflows.
constexpr double residual_scale = 1 + 0x1p-11 + 0x1p-21;

LOAN_PROJECTION_FUSED_TARGET inline bool rounds_back(double c, double residual)
{
    return c + residual * residual_scale == c;
}

LOAN_PROJECTION_FUSED_TARGET inline bool decides(double c, double residual)
{
    return in_safe_range(c) && rounds_back(c, residual);
}

// The year's interest, x = factor * debt = high * debt + low * debt exactly.
// With p = RN(high * debt) and its exact error q (fused multiply-add), the
// small terms t = RN(q + RN(low * debt)), and c = RN(p + t), the residual is
// RN((p - c) + t), where p - c is exact (the two lie within a factor of two).
// Its error e, against the 2^-77 * |c| the test allows (|low| <= 2^-53 *
// |factor|, |q| <= 2^-53 * |p|, so |t| <= 2^-52 * |x| and |p + t - c| <=
// 2^-53 * |c|):
//   - the rounding of low * debt:                         <= 2^-106 * |x|
//   - the rounding of t:                                  <= 2^-105 * |x|
//   - the rounding of the residual:                       <= 2^-106 * |c|
// so e < 2^-104 * |c| (x and c differ by less than 2^-52 * |c|).
struct interest_estimate {
    double value;     // c
    double residual;  // x - c, with the error e above
};

LOAN_PROJECTION_FUSED_TARGET inline interest_estimate interest_of(const fused_terms& terms, double debt)
{
    const double p = terms.factor_high * debt;
    const double q = std::fma(terms.factor_high, debt, -p);
    const double t = q + terms.factor_low * debt;
    const double c = p + t;
    return {c, (p - c) + t};
}

LOAN_PROJECTION_FUSED_TARGET inline fast_result interest_fast(const fused_terms& terms, double debt)
{
    const interest_estimate x = interest_of(terms, debt);
    return {x.value, decides(x.value, x.residual)};
}

// Half a unit in the last place of a normal double c.
inline double half_unit(double c)
{
    using namespace double_format;
    return std::bit_cast<double>((bits_of(c) & infinity_bits) - (std::uint64_t{significand_bits} << fraction_bits));
}

// Whether a + b or a - b, exactly, has at most 64 significant bits, so that
// rounding it to 64 bits leaves it as it is: when both are normal and their
// exponent fields differ by at most 10 (exponent_window). Both are then whole
// multiples of the smaller one's last unit, 2^(e_min - 52), and the result
// lies below 2^(e_max + 2), so its bits span at most
// (e_max + 2) - (e_min - 52) = (e_max - e_min) + 54 <= 64 places.
inline bool in_window(double a, const exponent_window& window)
{
    const auto field = static_cast<std::uint32_t>(double_format::exponent_field(double_format::bits_of(a)));
    return field - window.lowest <= window.span;
}

// The payment. When the exact difference has at most 64 bits, rounding it to
// 64 bits changes nothing, and the double subtraction's one rounding is the
// whole answer (overflow and subnormal results included). That is the
// common case, debts and payments being of like size. Otherwise the
// difference and its exact error by Knuth's two-sum (e = 0); an error of
// exactly half a unit is a tie that rounding to 64 bits leaves as it is (the
// exact difference has 54 bits), so c, which the subtraction rounded to even,
// is right. Such ties are common: amounts in cents often differ in a few low
// bits.
LOAN_PROJECTION_FUSED_TARGET inline fast_result payment_fast(double debt, double payment, const exponent_window& window)
{
    const double c = debt - payment;
    if (in_window(debt, window)) return {c, true};
    const double back = c - debt;
    const double error = (debt - (c - back)) - (payment + back);
    return {c, decides(c, error) || (in_safe_range(c) && std::fabs(error) == half_unit(c))};
}

// A study year: factor * (debt + loan). The sum is exact as sum + sum_error
// (two-sum) and, when it is a double or fits 64 bits, the extended addition's
// result. Then
//   x = (high + low) * (sum + sum_error)
//     = high * sum + high * sum_error + low * sum + low * sum_error.
// c is the double nearest high * sum + m, where m = RN(high * sum_error +
// RN(low * sum)) gathers the small terms, and the residual is
//   x - c = (high_product - c) + high_error + m + (small terms - m),
// with high_product - c and high_error exact. Its error e, against the
// 2^-77 * |c| the test allows (|low| <= 2^-53 * |factor|,
// |sum_error| <= 2^-53 * |sum|):
//   - low * sum_error, left out:                         <= 2^-106 * |x|
//   - the rounding of low * sum:                          <= 2^-106 * |x|
//   - the rounding of m (|m| <= 2^-52 * |x|):             <= 2^-105 * |x|
//   - the two additions of the residual, each 2^-53 of a
//     partial sum no larger than 2^-51 * |c|:             <= 2^-103 * |c|
// so e < 2^-101 * |c| (x and c differ by less than 2^-52 * |c|).
LOAN_PROJECTION_FUSED_TARGET inline fast_result borrowing_fast(const fused_terms& terms, double debt)
{
    const double sum = debt + terms.loan;
    const double back = sum - debt;
    const double sum_error = (debt - (sum - back)) + (terms.loan - back);
    const double m = std::fma(terms.factor_high, sum_error, terms.factor_low * sum);
    const double c = std::fma(terms.factor_high, sum, m);
    const double high_product = terms.factor_high * sum;
    const double high_error = std::fma(terms.factor_high, sum, -high_product);
    const double residual = ((high_product - c) + high_error) + m;
    return {c, (sum_error == 0 || in_window(debt, terms.loan_window)) && decides(c, residual)};
}

LOAN_PROJECTION_FUSED_TARGET inline double borrowing_year(const fused_terms& terms, double debt)
{
    const fast_result r = borrowing_fast(terms, debt);
    return r.decided ? r.value : undecided_borrowing_year(terms.exact, debt);
}

// Should either step be undecided, the integer path does the year again
// from the start. Out of line: the loops take the common case below.
[[gnu::noinline]] LOAN_PROJECTION_FUSED_TARGET double repayment_year_in_full(const fused_terms& terms, double debt)
{
    const fast_result with_interest = interest_fast(terms, debt);
    if (with_interest.decided) {
        const fast_result paid = payment_fast(with_interest.value, terms.payment, terms.payment_window);
        if (paid.decided) return paid.value;
    }
    return undecided_repayment_year(terms.exact, debt);
}

// The common repayment year, where the debt with its interest lies within the
// payment's window: that window lies inside the safe range, so the one test
// left for the interest is the residual's, and the payment is exact in 64
// bits, so the subtraction's own rounding is the answer.
LOAN_PROJECTION_FUSED_TARGET inline double repayment_year(const fused_terms& terms, double debt)
{
    const interest_estimate with_interest = interest_of(terms, debt);
    if (in_window(with_interest.value, terms.payment_window) &&
        rounds_back(with_interest.value, with_interest.residual)) {
        return with_interest.value - terms.payment;
    }
    return repayment_year_in_full(terms, debt);
}

// The exponent fields within 10 of a normal double's that also lie in the
// safe range; none for zero, subnormals, infinities and NaN, and none where
// the safe range is empty.
exponent_window window_around(double value)
{
    constexpr int reach = 10;
    constexpr int highest_normal = static_cast<int>(double_format::exponent_field_mask) - 1;
    constexpr auto lowest_safe = static_cast<int>(lowest_safe_field);
    constexpr auto highest_safe = static_cast<int>(highest_safe_field);
    const int field = double_format::exponent_field(double_format::bits_of(value));
    if (LOAN_PROJECTION_FUSED_PATH == 0 || field == 0 || field > highest_normal) return {0xFFFFFFFFU, 0};
    const int lowest = field - reach < lowest_safe ? lowest_safe : field - reach;
    const int highest = field + reach > highest_safe ? highest_safe : field + reach;
    if (lowest > highest) return {0xFFFFFFFFU, 0};
    return {static_cast<std::uint32_t>(lowest), static_cast<std::uint32_t>(highest - lowest)};
}

}  // namespace

bool fused_path_available()
{
#if LOAN_PROJECTION_FUSED_PATH && defined(__x86_64__)
    static const bool processor_has_it = __builtin_cpu_supports("fma") != 0;
    return processor_has_it;
#else
    return LOAN_PROJECTION_FUSED_PATH != 0;
#endif
}

std::optional<fused_terms> fused_terms_of(const integer_terms& exact)
{
    const extended& factor = exact.factor;
    if (factor.kind != extended_class::finite || factor.exponent < -factor_exponent_limit ||
        factor.exponent > factor_exponent_limit) {
        return std::nullopt;
    }
    const double high = to_double(factor);
    // The factor has 64 bits and high its top 53, rounded: the rest fits a double.
    const double low = to_double(subtract(factor, to_extended(high)));
    const double loan_amount = to_double(exact.loan);
    const double payment_amount = to_double(exact.payment);
    return fused_terms{
        high, low, loan_amount, payment_amount, window_around(loan_amount), window_around(payment_amount), exact};
}

std::optional<fused_terms> usable_fused_terms(const integer_terms& exact)
{
    // A constant where the build alone settles availability.
    // cppcheck-suppress knownConditionTrueFalse
    if (fused_path_available()) return fused_terms_of(exact);
    return std::nullopt;
}

LOAN_PROJECTION_FUSED_LOOP projection_rows fused_table(const fused_terms& terms)
{
    assert(fused_path_available());
    return table_of([&terms](double debt) { return borrowing_year(terms, debt); },
                    [&terms](double debt) { return repayment_year(terms, debt); });
}

LOAN_PROJECTION_FUSED_LOOP int fused_payment_years_up_to(const fused_terms& terms, double debt, int cap)
{
    assert(fused_path_available());
    return count_repayment_periods([&terms](double d) { return repayment_year(terms, d); }, debt,
                                   repayment_end::when_cap_is_certain, cap);
}

namespace testing {

LOAN_PROJECTION_FUSED_TARGET double fused_interest(const fused_terms& terms, double debt)
{
    const fast_result r = interest_fast(terms, debt);
    return r.decided ? r.value : integer_interest_period(terms.exact, debt);
}

LOAN_PROJECTION_FUSED_TARGET double fused_payment(const fused_terms& terms, double debt)
{
    const fast_result r = payment_fast(debt, terms.payment, terms.payment_window);
    return r.decided ? r.value : integer_payment(terms.exact, debt);
}

LOAN_PROJECTION_FUSED_TARGET double fused_borrowing_year(const fused_terms& terms, double debt)
{
    return borrowing_year(terms, debt);
}

LOAN_PROJECTION_FUSED_TARGET double fused_repayment_year(const fused_terms& terms, double debt)
{
    return repayment_year(terms, debt);
}

LOAN_PROJECTION_FUSED_LOOP int fused_payment_years(const fused_terms& terms, double debt, repayment_end end)
{
    return count_repayment_periods([&terms](double d) { return repayment_year(terms, d); }, debt, end);
}

LOAN_PROJECTION_FUSED_TARGET bool fused_borrowing_year_decided(const fused_terms& terms, double debt)
{
    return borrowing_fast(terms, debt).decided;
}

LOAN_PROJECTION_FUSED_TARGET bool fused_repayment_year_decided(const fused_terms& terms, double debt)
{
    const fast_result with_interest = interest_fast(terms, debt);
    return with_interest.decided && payment_fast(with_interest.value, terms.payment, terms.payment_window).decided;
}

}  // namespace testing

}  // namespace loan
