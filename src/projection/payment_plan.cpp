#include "payment_plan.hpp"

#include <cassert>
#include <cmath>
#include <cstdint>

#include "integer_path.hpp"

namespace loan {

namespace {

// The timeline's years then fit plan_row's storage: at most last_study_years
// study years, then max_grace_years and max_payment_years of periods.
void check_plan(const payment_plan& plan, int study_years)
{
    LOAN_CHECK_BOUND(plan.per_year == 1 || plan.per_year == 12);
    LOAN_CHECK_BOUND(plan.grace >= 0 && plan.grace <= max_grace_years * plan.per_year);
    LOAN_CHECK_BOUND(study_years >= 1 && study_years <= last_study_years);
    assert(plan.interest_from == interest_start::loan || plan.interest_from == interest_start::graduation ||
           plan.interest_from == interest_start::repayment);
}

integer_terms plan_terms(double interest_rate, double loan_amount, double payment_amount, const payment_plan& plan)
{
    // A factor of at least one keeps every period non-decreasing in the
    // balance, which the outcomes (never_falls) and the payment search rest on.
    assert(interest_rate >= 0 && std::isfinite(interest_rate));
    return {period_factor(interest_rate, plan.per_year), to_extended(loan_amount), to_extended(payment_amount)};
}

// What a row's run leaves besides what its observers saw.
struct plan_run {
    double graduation_debt;
    double repayment_start;
    int periods;
    double first_with_interest;  // 0 where no repayment period ran
    double first_balance;        // after the first repayment period; 0 where none ran
    double last_with_interest;   // of the last repayment period; 0 where none ran
    double last_balance;         // stored, after the last period run: b0 where none ran
};

// A row: its study years, each seen by each_study_year(balance at its end);
// where something is owed at graduation, its grace periods and its repayment
// periods, each seen by each_period(stored balance at its end, whether it is
// a repayment period). The repayment runs while the balance is positive, up
// to the cap, with no early end: the balance still owed is a figure.
template <typename study_observer, typename period_observer>
plan_run run_plan(const integer_terms& terms, const payment_plan& plan, int study_years,
                  study_observer&& each_study_year, period_observer&& each_period)
{
    const bool interest_in_study = plan.interest_from == interest_start::loan;
    const double graduation_debt = run_study_years(
        [&terms, &plan, interest_in_study](double debt) {
            if (!interest_in_study) return integer_loan_year(terms, debt);
            // The sum with the loan stays in 64 bits for the first period's
            // interest; each period's balance is stored.
            double balance = integer_borrowing_year(terms, debt);
            for (int period = 1; period < plan.per_year; ++period) balance = integer_interest_period(terms, balance);
            return balance;
        },
        study_years, [&each_study_year](int /*year*/, double debt) { each_study_year(debt); });

    plan_run run{graduation_debt, graduation_debt, 0, 0.0, 0.0, 0.0, graduation_debt};
    if (!(graduation_debt > 0)) return run;  // nothing owed: the row ends at graduation
    double balance = graduation_debt;
    const bool interest_in_grace = plan.interest_from != interest_start::repayment;
    for (int period = 0; period < plan.grace; ++period) {
        if (interest_in_grace) balance = integer_interest_period(terms, balance);
        each_period(balance, false);
    }
    run.repayment_start = balance;
    // The console's repayment year, with the period's factor: the interest
    // stored, then the whole payment taken off it.
    bool first = true;
    run.periods = count_repayment_periods(
        [&terms, &run, &first, &each_period](double debt) {
            const double with_interest = integer_interest_period(terms, debt);
            const double closing = integer_payment(terms, with_interest);
            if (first) {
                run.first_with_interest = with_interest;
                run.first_balance = closing;
                first = false;
            }
            run.last_with_interest = with_interest;
            run.last_balance = closing;
            each_period(closing, true);
            return closing;
        },
        balance, repayment_end::after_every_year, repayment_cap(plan));
    return run;
}

bool paid_off(const plan_run& run) { return run.periods > 0 && run.last_balance <= 0; }

// Why the last stored balance tells whether any was infinite. The rate is
// finite and at least zero, so the factor is finite and at least one: an
// infinite balance times it stays that infinity, and adding a loan keeps it
// (a balance has the loans' sign, so an infinite one meets no loan of the
// other sign). In repayment a finite balance with its interest is finite
// unless the product overflows, and an infinite one less any payment is an
// infinity or NaN (INF - INF); a balance of -INF or NaN ends the loop, +INF
// stays to the cap. So from the first infinite value on, every stored one is
// infinite or NaN, the last included; and NaN arises only from an infinity
// (no input is NaN, no factor zero or infinite).
plan_outcome outcome_of(const plan_run& run)
{
    if (!std::isfinite(run.last_balance)) return plan_outcome::infinite;
    if (!(run.repayment_start > 0)) return plan_outcome::nothing_owed;
    if (paid_off(run)) return plan_outcome::repaid;
    if (run.first_balance >= run.repayment_start) return plan_outcome::never_falls;
    return plan_outcome::not_repaid;
}

// `count` payments, the last of them only what was owed where last_paid.
void add_payments(exact_sum& sum, int count, bool last_paid, double payment_amount, double last_payment)
{
    const int whole = last_paid ? count - 1 : count;
    for (int k = 0; k < whole; ++k) add(sum, payment_amount);
    if (last_paid) add(sum, last_payment);
}

// The interest of a stretch of the timeline: the balance at its end less the
// balance before it, less what was borrowed, plus what was paid; where the
// balance at its end is not finite, that value alone (an infinity less
// itself would be meaningless).
exact_sum interest_between(double start, double end, const exact_sum& borrowed, const exact_sum& paid)
{
    exact_sum interest;
    add(interest, end);
    if (!std::isfinite(end)) return interest;
    interest = paid;
    add(interest, end);
    subtract(interest, start);
    subtract(interest, borrowed);
    return interest;
}

}  // namespace

extended period_factor(double interest_rate, int per_year)
{
    assert(per_year == 1 || per_year == 12);
    // The quotient by 1 is the dividend itself: one payment a year gives
    // yearly_factor's bits.
    return add(divide(yearly_rate(interest_rate), static_cast<std::uint32_t>(per_year)), to_extended(1.0));
}

plan_row plan_row_of(double interest_rate, double loan_amount, double payment_amount, const payment_plan& plan,
                     int study_years)
{
    check_plan(plan, study_years);
    const integer_terms terms = plan_terms(interest_rate, loan_amount, payment_amount, plan);
    plan_row row{};
    row.study_years = study_years;
    int room = 0;  // periods still to come in the year after graduation now open
    const plan_run run = run_plan(
        terms, plan, study_years,
        [&row](double balance) {
            row.by_year[static_cast<std::size_t>(row.years++)] = {balance, true, 0, false};
        },
        [&row, &room, &plan](double balance, bool repayment) {
            if (room == 0) {
                row.by_year[static_cast<std::size_t>(row.years++)] = {balance, false, 0, false};
                room = plan.per_year;
            }
            plan_year& year = row.by_year[static_cast<std::size_t>(row.years - 1)];
            year.balance = balance;
            year.payments += repayment ? 1 : 0;
            --room;
        });
    row.graduation_debt = run.graduation_debt;
    row.repayment_start = run.repayment_start;
    row.periods = run.periods;
    row.outcome = outcome_of(run);
    row.first_with_interest = run.first_with_interest;
    row.paid_off = paid_off(run);
    row.first_balance = row.paid_off && run.periods == 1 ? 0.0 : run.first_balance;
    row.last_payment = row.paid_off ? run.last_with_interest : 0.0;
    row.still_owed = row.paid_off ? 0.0 : run.last_balance;
    if (row.paid_off) {
        plan_year& last = row.by_year[static_cast<std::size_t>(row.years - 1)];
        last.balance = 0.0;
        last.last_paid = true;
    }
    return row;
}

std::optional<interest_step> first_interest_step(double interest_rate, double loan_amount, const payment_plan& plan,
                                                 int study_years)
{
    check_plan(plan, study_years);
    const integer_terms terms = plan_terms(interest_rate, loan_amount, 0.0, plan);
    // The first loan's sum with nothing owed is the loan itself, exactly.
    if (plan.interest_from == interest_start::loan)
        return interest_step{loan_amount, integer_borrowing_year(terms, 0.0)};
    // Interest waits for graduation: the study years add the loans alone.
    const double graduation_debt = run_study_years([&terms](double debt) { return integer_loan_year(terms, debt); },
                                                   study_years, [](int, double) {});
    if (!(graduation_debt > 0)) return std::nullopt;
    // Grace and the first repayment period charge their interest alike.
    return interest_step{graduation_debt, integer_interest_period(terms, graduation_debt)};
}

exact_sum interest_of(const interest_step& step)
{
    exact_sum interest;
    add(interest, step.after);
    subtract(interest, step.before);
    return interest;
}

std::vector<plan_period> plan_periods(double interest_rate, double loan_amount, double payment_amount,
                                      const payment_plan& plan, int study_years)
{
    check_plan(plan, study_years);
    const integer_terms terms = plan_terms(interest_rate, loan_amount, payment_amount, plan);
    std::vector<plan_period> periods;
    periods.reserve(static_cast<std::size_t>(plan.grace) + static_cast<std::size_t>(repayment_cap(plan)));
    const plan_run run = run_plan(
        terms, plan, study_years, [](double /*balance*/) {},
        [&periods](double balance, bool repayment) {
            periods.push_back({balance, !repayment, false});
        });
    if (paid_off(run)) periods.back() = {0.0, false, true};
    return periods;
}

plan_figures figures_of(const plan_row& row, double loan_amount, double payment_amount)
{
    plan_figures figures;
    for (int year = 0; year < row.study_years; ++year) add(figures.borrowed, loan_amount);
    add_payments(figures.paid, row.periods, row.paid_off, payment_amount, row.last_payment);
    add(figures.still_owed, row.still_owed);
    figures.interest = figures.paid;
    add(figures.interest, row.still_owed);
    subtract(figures.interest, figures.borrowed);
    if (row.periods > 0 && std::isfinite(row.repayment_start)) {
        figures.first_interest = interest_of(first_repayment_step(row));
    }
    return figures;
}

plan_year_figures year_figures(const plan_row& row, int year, double loan_amount, double payment_amount)
{
    const plan_year& this_year = year_at(row, year);
    plan_year_figures figures;
    if (this_year.study) add(figures.loan, loan_amount);
    add_payments(figures.payment, this_year.payments, this_year.last_paid, payment_amount, row.last_payment);
    const double start = year > 0 ? year_at(row, year - 1).balance : 0.0;
    figures.interest = interest_between(start, this_year.balance, figures.loan, figures.payment);
    return figures;
}

plan_year_figures period_figures(const std::vector<plan_period>& periods, const plan_row& row, std::size_t period,
                                 double payment_amount)
{
    LOAN_CHECK_BOUND(period < periods.size());
    const plan_period& this_period = periods[period];
    plan_year_figures figures;
    add_payments(figures.payment, this_period.grace ? 0 : 1, this_period.last_paid, payment_amount, row.last_payment);
    const double start = period > 0 ? periods[period - 1].balance : row.graduation_debt;
    figures.interest = interest_between(start, this_period.balance, figures.loan, figures.payment);
    return figures;
}

}  // namespace loan
