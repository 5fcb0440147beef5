#include "payment_solver.hpp"

#include <bit>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

#include "decimal_conversion.hpp"
#include "fused_arithmetic.hpp"
#include "integer_path.hpp"
#include "payment_plan.hpp"
#include "projection.hpp"
#include "projection_algorithm.hpp"
#include "projection_testing.hpp"

namespace loan {

// Why the years never rise as the payment rises. A repayment year with
// payment p turns a debt d into rd(rd64(w - p)), w = rd(rd64(f * d)), where
// rd64 and rd round to 64 bits and to a double. Each rounding keeps the order
// of its arguments, and so does the product with a factor f >= 1; so a year
// is non-decreasing in the debt (which the early end of count_repayment_periods
// rests on too) and non-increasing in the payment (w - p >= w - q for
// p <= q). Let d and e be the debts after some years with payments p <= q,
// both still positive, and d >= e. Then
//   year_p(d) >= year_p(e) >= year_q(e),
// so by induction q's debt is at most p's after every year, and in the year
// where p's debt is no longer positive, q's is not either, if it ever got
// that far: the years with q are at most those with p. A payment that repays
// within N years thus makes every larger one do so too, and the search may
// halve its bracket on the ladder's order.
//
// The same holds for a row of the page's payment plan. Its study years and
// grace periods take no payment (nor does the choice of when interest starts
// bring one in), so the balance b0 where repayment starts is the same for
// every payment: the search starts from it, as from the graduation debt
// here. Each repayment period is the same shape as the console's year,
// rd(rd64(w - p)) with w = rd(rd64(f * b)), only with the period's factor
// f = 1 + 0.01 * rate / per_year, which is still finite and at least one for
// a finite rate of zero or more (the quotient and the sum, each rounded to 64
// bits, keep 0.01 * rate >= 0). So the argument above holds period by
// period, and so do the early end and the first period's bounds below; a row
// is repaid within N years when its count of periods is at most N * per_year.

namespace {

// The ladder rises strictly. Below 2^46 consecutive doubles lie at most 2^-7
// apart, so the double nearest k cents is within 2^-8 of it, and that of
// k + 1 cents at least 0.01 - 2 * 2^-8 > 0 above: both distinct and in
// order (the nearest double to (2^46 in cents - 1) / 100 is below 2^46). From
// 2^46 on the ranks follow the bits of the positive doubles, which rise as
// the doubles do.
constexpr std::uint64_t cent_limit_bits = double_format::bits_of(cent_payment_limit);

payment_rank rank_at_most(double amount)
{
    const payment_rank rank = rank_at_least(amount);
    return payment_at(rank) > amount ? rank - 1 : rank;
}

// The payment that clears `debt` in exactly `periods` periods in real
// arithmetic at a period's rate r = 0.01 * interest_rate / per_year:
// debt * r / (1 - (1 + r)^-periods), or debt / periods without interest.
// Only a guess for where to start, and the search tests every payment it
// settles on. (1 + r)^periods by squaring, in doubles: its rounding errors,
// a few units in the last place each, are far below the ladder's cent;
// below a rate of 10^-9 a period, where 1 - (1 + r)^-periods would lose
// most of its digits, the payment without interest is as near. This keeps
// the library's logarithm and exponential out of the page's module.
double annuity_guess(double interest_rate, int per_year, double debt, int periods)
{
    const double r = 0.01 * interest_rate / per_year;
    if (!(r > 1e-9)) return debt / periods;
    double growth = 1.0;
    double power = 1.0 + r;
    for (int n = periods; n > 0; n /= 2) {
        if (n % 2 != 0) growth *= power;
        power *= power;
    }
    return debt * (r / (1.0 - 1.0 / growth));
}

// The smallest payment on the ladder that repays `debt` within `periods`
// periods (the table's years, or a plan's periods, per_year to a year),
// where periods_with(terms, debt, cap) runs the repayment loop with the
// terms' factor up to `cap` periods and returns its count. The count stops
// below the cap only where the debt is no longer positive (the early end
// returns the cap), so a cap of periods + 1 tells whether the debt is repaid
// within `periods`, the last one included.
template <typename repayment_loop>
payment_within search_payment(const integer_terms& terms, double interest_rate, int per_year, double debt, int periods,
                              repayment_loop&& periods_with)
{
    if (!(debt > 0)) return {payment_outcome::nothing_owed, 0.0, 0};
    // Where the debt is finite, so is the factor, and the interest is no NaN.
    const double with_interest = integer_interest_period(terms, debt);
    if (std::isinf(with_interest)) return {payment_outcome::no_payment, 0.0, 0};

    // Bounds from the first period. A payment of at least the interest leaves
    // w - p <= 0, which stays not positive through the roundings: repaid in
    // the first period. One of at most w - d leaves w - p >= d, and its
    // roundings leave at least the double d: the early end's proof that the
    // cap will be reached, so never repaid. Where w <= 2d, w - d is exact
    // (Sterbenz); elsewhere nothing paid (rank 0) is the lower bound, as
    // w >= d.
    const payment_rank repaying = rank_at_least(with_interest);
    const payment_rank failing = with_interest <= 2 * debt ? rank_at_most(with_interest - debt) : 0;
    const double guess = annuity_guess(interest_rate, per_year, debt, periods);
    const payment_rank start =
        guess > 0 && guess <= std::numeric_limits<double>::max() ? rank_at_least(guess) : repaying;

    // The search ends on the last rank that repaid, each one below the one
    // before, or on the first period's bound, which repays in one period.
    int last_repaid_periods = 1;
    integer_terms trial = terms;
    const payment_rank rank = smallest_repaying_rank(failing, repaying, start, [&](payment_rank r) {
        trial.payment = to_extended(payment_at(r));
        const int periods_run = periods_with(trial, debt, periods + 1);
        if (periods_run > periods) return false;
        last_repaid_periods = periods_run;
        return true;
    });
    return {payment_outcome::payment, payment_at(rank), last_repaid_periods};
}

int fastest_payment_years(const integer_terms& terms, double debt, int cap)
{
    if (const std::optional<fused_terms> fused = usable_fused_terms(terms)) {
        return fused_payment_years_up_to(*fused, debt, cap);
    }
    return count_repayment_periods([&terms](double d) { return integer_repayment_year(terms, d); }, debt,
                                   repayment_end::when_cap_is_certain, cap);
}

void check_arguments(double interest_rate, int years)
{
    // The factor must be finite and at least one for the argument above.
    assert(interest_rate >= 0 && std::isfinite(interest_rate));
    assert(years >= 1 && years <= max_payment_years);
    static_cast<void>(interest_rate);
    static_cast<void>(years);
}

void check_arguments(double interest_rate, double loan_amount, int years)
{
    check_arguments(interest_rate, years);
    assert(std::isfinite(loan_amount));
    static_cast<void>(loan_amount);
}

// A plan's repayment periods: the period's factor; the payment is the trial's.
integer_terms plan_search_terms(double interest_rate, const payment_plan& plan, double repayment_start, int years)
{
    check_arguments(interest_rate, years);
    assert(plan.per_year == 1 || plan.per_year == 12);
    assert(!std::isnan(repayment_start));
    static_cast<void>(repayment_start);
    return {period_factor(interest_rate, plan.per_year), to_extended(0.0), to_extended(0.0)};
}

}  // namespace

double payment_at(payment_rank rank)
{
    assert(rank <= last_payment_rank);
    if (rank < cent_ranks) return word_to_double(rank, -2, false).value;
    return std::bit_cast<double>(cent_limit_bits + (rank - cent_ranks));
}

payment_rank rank_at_least(double amount)
{
    assert(amount >= 0 && amount <= std::numeric_limits<double>::max());
    if (amount >= cent_payment_limit) return cent_ranks + (double_format::bits_of(amount) - cent_limit_bits);
    // amount * 100 lies within a rank or so of the answer (below 2^53, its
    // own rounding and the distance of a cent's double from the cent are
    // each below one); the ladder itself settles it.
    auto rank = static_cast<payment_rank>(amount * 100);
    while (payment_at(rank) < amount) ++rank;  // payment_at(cent_ranks) is 2^46, above amount
    while (rank > 0 && payment_at(rank - 1) >= amount) --rank;
    return rank;
}

payment_within plan_payment_to_repay_within(double interest_rate, const payment_plan& plan, double repayment_start,
                                            int years)
{
    return search_payment(plan_search_terms(interest_rate, plan, repayment_start, years), interest_rate, plan.per_year,
                          repayment_start, years * plan.per_year, fastest_payment_years);
}

namespace testing {

namespace {

double graduation_debt_of(double interest_rate, double loan_amount, int study_years)
{
    assert(study_years >= first_study_years && study_years <= last_study_years);
    // The table's own debt; the payment plays no part in it.
    return project_table(interest_rate, loan_amount, 0.0)[static_cast<std::size_t>(study_years - first_study_years)]
        .graduation_debt;
}

// count_repayment_periods on the integer path, counting the payments tried and
// the periods run.
auto counted_integer_loop(payment_search_cost& cost)
{
    return [&cost](const integer_terms& terms, double debt, int cap) {
        ++cost.payments_tried;
        return count_repayment_periods(
            [&terms, &cost](double d) {
                ++cost.years_run;
                return integer_repayment_year(terms, d);
            },
            debt, repayment_end::when_cap_is_certain, cap);
    };
}

}  // namespace

payments_within payments_to_repay_within(double interest_rate, double loan_amount, int years)
{
    check_arguments(interest_rate, loan_amount, years);
    const projection_rows rows = project_table(interest_rate, loan_amount, 0.0);
    const integer_terms terms = integer_terms_of(interest_rate, loan_amount, 0.0);
    payments_within payments{};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        payments[i] = search_payment(terms, interest_rate, 1, rows[i].graduation_debt, years, fastest_payment_years);
    }
    return payments;
}

payment_within payment_to_repay_within(double interest_rate, double loan_amount, int study_years, int years)
{
    check_arguments(interest_rate, loan_amount, years);
    return search_payment(integer_terms_of(interest_rate, loan_amount, 0.0), interest_rate, 1,
                          graduation_debt_of(interest_rate, loan_amount, study_years), years, fastest_payment_years);
}

payment_within payment_on_integer_path(double interest_rate, double loan_amount, int study_years, int years,
                                       payment_search_cost& cost)
{
    check_arguments(interest_rate, loan_amount, years);
    return search_payment(integer_terms_of(interest_rate, loan_amount, 0.0), interest_rate, 1,
                          graduation_debt_of(interest_rate, loan_amount, study_years), years,
                          counted_integer_loop(cost));
}

payment_within plan_payment_on_integer_path(double interest_rate, const payment_plan& plan, double repayment_start,
                                            int years, payment_search_cost& cost)
{
    return search_payment(plan_search_terms(interest_rate, plan, repayment_start, years), interest_rate, plan.per_year,
                          repayment_start, years * plan.per_year, counted_integer_loop(cost));
}

}  // namespace testing

}  // namespace loan
