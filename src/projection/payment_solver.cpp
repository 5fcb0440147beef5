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
// The same holds for a row of the page's payment plan, with its options
// taken term by term:
// - The balance b0 where repayment starts is the same for every payment, so
//   the search starts from it, as from the graduation debt here. The study
//   years and the grace take no payment: compound interest multiplies the
//   balance by the factor, simple interest keeps the loans P and the
//   interest A apart, A = rd(A + rd(i * P)), and adds them, b0 = rd(P + A),
//   interest paid while studying pays rd(i * B) out of the student's pocket
//   and adds nothing; none of these sees the payment field, and neither
//   does the choice of when interest starts.
// - Each repayment period is the console's year, rd(rd64(w - q)) with
//   w = rd(rd64(f * b)), only with the period's factor
//   f = 1 + 0.01 * rate / per_year, which is still finite and at least one
//   for a finite rate of zero or more (the quotient and the sum, each rounded
//   to 64 bits, keep 0.01 * rate >= 0), and with what the period pays, q,
//   in place of p.
// - With an extra e the period pays q = rd(rd64(p + e)): a sum with a fixed
//   e and two roundings, each keeping the order of p, so q is
//   non-decreasing in p. In the one-off payment's period it pays
//   rd(rd64(q + L)), non-decreasing in q for the fixed L, so in p too. A
//   period is thus non-decreasing in the balance and non-increasing in p
//   whatever it pays, and the induction above holds period by period, each
//   with its own payment: with p <= p', p' leaves at most p's balance after
//   every period, so p' takes no more periods than p.
// - The early end (count_repayment_periods) needs the same payment in every
//   period to come, so the count runs every period up to and through the
//   one-off payment's (count_plan_periods), and may end early only after.
// - The first period's upper bound holds: e and L are at least zero, so
//   p >= w gives p + e >= w and q >= w (w is a double, which the roundings
//   keep), and the first period leaves w - q <= 0. Its lower bound, a
//   payment that never repays, does not: with extras nothing paid may
//   repay (the extras alone), and a period that leaves the balance no lower
//   may be followed by the lump. So with extras the search takes rank 0 as
//   its lower end, and tries it itself where the answer could be 0.
// So a row is repaid within N years when its count of periods is at most
// N * per_year, and the smallest payment that does it is found as above.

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

// (1 + r)^n by squaring, in doubles.
double growth_over(double r, int n)
{
    double growth = 1.0;
    double power = 1.0 + r;
    for (; n > 0; n /= 2) {
        if (n % 2 != 0) growth *= power;
        power *= power;
    }
    return growth;
}

// The payment that clears `debt` in exactly `periods` periods in real
// arithmetic at a period's rate r = 0.01 * interest_rate / per_year:
// debt * r / (1 - (1 + r)^-periods), or debt / periods without interest;
// with extras, less the extra, and the debt less the one-off payment's value
// at the start where it falls within the periods, lump / (1 + r)^lump_at.
// Only a guess for where to start, and the search tests every payment it
// settles on. The powers by squaring, in doubles: their rounding errors, a
// few units in the last place each, are far below the ladder's cent; below
// a rate of 10^-9 a period, where 1 - (1 + r)^-periods would lose most of
// its digits, the payment without interest is as near. This keeps the
// library's logarithm and exponential out of the page's module.
double annuity_guess(double interest_rate, int per_year, double debt, int periods, const payment_plan& extras)
{
    const double r = 0.01 * interest_rate / per_year;
    const bool interest = r > 1e-9;
    if (extras.lump != 0 && extras.lump_at <= periods) {
        debt -= interest ? extras.lump / growth_over(r, extras.lump_at) : extras.lump;
    }
    const double payment = interest ? debt * (r / (1.0 - 1.0 / growth_over(r, periods))) : debt / periods;
    return payment - extras.extra;
}

// What a trial pays: the terms of its regular periods and of the one-off
// payment's, which falls in period lump_at (0: none within the periods the
// search asks about, whose count it then cannot change).
struct trial_terms {
    integer_terms regular;
    integer_terms with_lump;
    int lump_at;
};

// The smallest payment on the ladder that repays `debt` within `periods`
// periods (the table's years, or a plan's periods, per_year to a year),
// each period paying the payment tried with the plan's extras (the table
// has none), where periods_with(trial, debt, cap) runs the repayment loop
// with the terms' factor up to `cap` periods and returns its count. The
// count stops below the cap only where the debt is no longer positive (the
// early end returns the cap), so a cap of periods + 1 tells whether the debt
// is repaid within `periods`, the last one included.
template <typename repayment_loop>
payment_within search_payment(const integer_terms& terms, const payment_plan& plan, double interest_rate, double debt,
                              int periods, repayment_loop&& periods_with)
{
    if (!(debt > 0)) return {payment_outcome::nothing_owed, 0.0, 0};
    // Where the debt is finite, so is the factor, and the interest is no NaN.
    const double with_interest = integer_interest_period(terms, debt);
    if (std::isinf(with_interest)) return {payment_outcome::no_payment, 0.0, 0};

    // The test of a rank: whether its payment, with the extras, repays
    // within the periods; the count of the last that did.
    int last_repaid_periods = 1;
    trial_terms trial{terms, terms, 0};
    const auto repays = [&](payment_rank r) {
        const period_payments pay = period_payments_of(payment_at(r), plan);
        trial.regular.payment = to_extended(pay.regular);
        trial.with_lump.payment = to_extended(pay.with_lump);
        trial.lump_at = pay.lump_at <= periods ? pay.lump_at : 0;
        const int periods_run = periods_with(trial, debt, periods + 1);
        if (periods_run > periods) return false;
        last_repaid_periods = periods_run;
        return true;
    };

    // Bounds from the first period. A payment of at least the interest leaves
    // w - p <= 0, which stays not positive through the roundings: repaid in
    // the first period (with extras the more so). Without extras, one of at
    // most w - d leaves w - p >= d, and its roundings leave at least the
    // double d: the early end's proof that the cap will be reached, so never
    // repaid. Where w <= 2d, w - d is exact (Sterbenz); elsewhere nothing paid
    // (rank 0) is the lower bound, as w >= d. With extras nothing paid may
    // repay: rank 0 is the lower end, tried first where the guess says the
    // extras alone might do, else where the search ends just above it.
    const bool extras = has_extras(plan);
    const payment_rank repaying = rank_at_least(with_interest);
    const payment_rank failing = !extras && with_interest <= 2 * debt ? rank_at_most(with_interest - debt) : 0;
    const double guess = annuity_guess(interest_rate, plan.per_year, debt, periods, plan);
    bool nothing_tried = false;
    if (extras && !(guess > 0)) {
        if (repays(0)) return {payment_outcome::extras_alone, 0.0, last_repaid_periods};
        nothing_tried = true;
    }
    const payment_rank start = guess > 0 && guess <= std::numeric_limits<double>::max() ? rank_at_least(guess)
                               : nothing_tried                                          ? 0
                                                                                        : repaying;

    // The search ends on the last rank that repaid, each one below the one
    // before, or on the first period's bound, which repays in one period.
    const payment_rank rank = smallest_repaying_rank(failing, repaying, start, repays);
    // A test that fails keeps the count of the last that repaid.
    if (extras && rank == 1 && !nothing_tried && repays(0)) {
        return {payment_outcome::extras_alone, 0.0, last_repaid_periods};
    }
    return {payment_outcome::payment, payment_at(rank), last_repaid_periods};
}

// A trial's periods on the fastest path: the fused one where there is no
// one-off payment among them; with one, the integer path, period by period.
int fastest_periods(const trial_terms& trial, double debt, int cap)
{
    if (trial.lump_at == 0) {
        if (const std::optional<fused_terms> fused = usable_fused_terms(trial.regular)) {
            return fused_payment_years_up_to(*fused, debt, cap);
        }
    }
    return count_plan_periods(
        [&trial](double d, bool lump) { return integer_repayment_year(lump ? trial.with_lump : trial.regular, d); },
        debt, trial.lump_at, repayment_end::when_cap_is_certain, cap);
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
    // Extras below zero would break the search's bounds and its order.
    assert(plan.extra >= 0 && std::isfinite(plan.extra) && plan.lump >= 0 && std::isfinite(plan.lump));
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
    return search_payment(plan_search_terms(interest_rate, plan, repayment_start, years), plan, interest_rate,
                          repayment_start, years * plan.per_year, fastest_periods);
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

// A trial's periods on the integer path, counting the payments tried and the
// periods run.
auto counted_integer_loop(payment_search_cost& cost)
{
    return [&cost](const trial_terms& trial, double debt, int cap) {
        ++cost.payments_tried;
        return count_plan_periods(
            [&trial, &cost](double d, bool lump) {
                ++cost.years_run;
                return integer_repayment_year(lump ? trial.with_lump : trial.regular, d);
            },
            debt, trial.lump_at, repayment_end::when_cap_is_certain, cap);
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
        payments[i] = search_payment(terms, {}, interest_rate, rows[i].graduation_debt, years, fastest_periods);
    }
    return payments;
}

payment_within payment_to_repay_within(double interest_rate, double loan_amount, int study_years, int years)
{
    check_arguments(interest_rate, loan_amount, years);
    return search_payment(integer_terms_of(interest_rate, loan_amount, 0.0), {}, interest_rate,
                          graduation_debt_of(interest_rate, loan_amount, study_years), years, fastest_periods);
}

payment_within payment_on_integer_path(double interest_rate, double loan_amount, int study_years, int years,
                                       payment_search_cost& cost)
{
    check_arguments(interest_rate, loan_amount, years);
    return search_payment(integer_terms_of(interest_rate, loan_amount, 0.0), {}, interest_rate,
                          graduation_debt_of(interest_rate, loan_amount, study_years), years,
                          counted_integer_loop(cost));
}

payment_within plan_payment_on_integer_path(double interest_rate, const payment_plan& plan, double repayment_start,
                                            int years, payment_search_cost& cost)
{
    return search_payment(plan_search_terms(interest_rate, plan, repayment_start, years), plan, interest_rate,
                          repayment_start, years * plan.per_year, counted_integer_loop(cost));
}

}  // namespace testing

}  // namespace loan
