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
    assert(plan.interest == interest_kind::compound || plan.interest == interest_kind::simple);
    // Extras of zero or more only ever make a period pay more, which the
    // payment search's bounds and its order rest on.
    assert(plan.extra >= 0 && std::isfinite(plan.extra));
    assert(plan.lump >= 0 && std::isfinite(plan.lump));
    assert(plan.lump_at >= 1 && plan.lump_at <= repayment_cap(plan));
    static_cast<void>(study_years);
}

// How a period of study or grace where interest runs charges it.
enum class charge {
    compounds,  // added to the balance
    accrues,    // accrued apart, on the loans alone (simple interest)
    is_paid,    // paid while studying
};

charge charge_of(const payment_plan& plan)
{
    if (plan.pay_interest) return charge::is_paid;
    return plan.interest == interest_kind::simple ? charge::accrues : charge::compounds;
}

// What a row's periods need, converted once: the period's factor and rate,
// the loan, and the two payments a repayment period may make, each as the
// integer path takes it.
struct plan_terms {
    integer_terms regular;    // the factor, the loan and the payment with the extra
    integer_terms with_lump;  // the same with the one-off payment's period's payment
    extended rate;            // the period's rate, for simple interest and interest paid
    period_payments payments;
};

plan_terms plan_terms_of(double interest_rate, double loan_amount, double payment_amount, const payment_plan& plan)
{
    // A factor of at least one keeps every period non-decreasing in the
    // balance, which the outcomes (never_falls) and the payment search rest on.
    assert(interest_rate >= 0 && std::isfinite(interest_rate));
    const extended rate = period_rate(interest_rate, plan.per_year);
    const extended factor = add(rate, to_extended(1.0));
    const period_payments payments = period_payments_of(payment_amount, plan);
    return {{factor, to_extended(loan_amount), to_extended(payments.regular)},
            {factor, to_extended(loan_amount), to_extended(payments.with_lump)},
            rate,
            payments};
}

// rd(rd64(a + b)), the sum of two stored values stored: what simple interest
// owes, its accrual, and the payments with the extras. One function, which
// the module holds once.
double stored_sum(double a, double b) { return to_double(add(to_extended(a), to_extended(b))); }

// What is owed through study and grace, each part stored: under compound
// interest the balance itself (accrued stays 0); under simple interest the
// loans and the interest accrued on them; with interest paid while studying
// the loans alone.
struct owed_parts {
    double principal = +0.0;
    double accrued = +0.0;
};

// What is owed, as the schedule shows it: rd(P + A) under simple interest,
// the balance itself otherwise (no sum with +0, which would turn a -0 into
// +0).
double owed(const owed_parts& parts, charge how)
{
    return how == charge::accrues ? stored_sum(parts.principal, parts.accrued) : parts.principal;
}

// The interest rd(i * b) of the period's rate on a stored balance.
double rate_interest(const plan_terms& terms, double balance)
{
    return to_double(multiply(terms.rate, to_extended(balance)));
}

// What a period of study or grace paid of its interest: nothing unless it is
// paid while studying and something is owed.
struct paid_interest {
    bool paid = false;
    double amount = 0;
};

// A period of study or grace where interest runs, after the year's loan
// (but for the compound first period of a study year from the loan, which
// run_plan does with its loan): compound interest multiplies the balance by
// the factor, simple interest accrues rd(i * P) apart, and interest paid
// while studying pays rd(i * B) where B is positive, adding nothing.
paid_interest charge_period(const plan_terms& terms, charge how, owed_parts& parts)
{
    switch (how) {
    case charge::compounds:
        parts.principal = integer_interest_period(terms.regular, parts.principal);
        return {};
    case charge::accrues:
        parts.accrued = stored_sum(parts.accrued, rate_interest(terms, parts.principal));
        return {};
    case charge::is_paid:
        break;
    }
    if (!(parts.principal > 0)) return {};
    return {true, rate_interest(terms, parts.principal)};
}

// A period after graduation as the run records it.
struct period_seen {
    double balance;  // stored at its end, as shown
    bool repayment;
    bool pays;       // a repayment, or interest paid in grace
    double payment;  // what it paid; the last repayment's is put right by record_paid_off
    bool lump;       // the one-off payment's period
};

// What a row's run leaves besides what it recorded.
struct plan_run {
    double graduation_debt = 0;
    double repayment_start = 0;
    double accrued = 0;  // the interest accrued apart, added when repayment starts
    int periods = 0;
    double first_with_interest = 0;  // 0 where no repayment period ran
    double first_balance = 0;        // after the first repayment period; 0 where none ran
    double first_payment = 0;        // its whole payment; 0 where none ran
    // The first period's balance with the payment alone, the lump left out:
    // the same as first_balance unless the lump falls in the first period.
    double regular_first_balance = 0;
    double last_with_interest = 0;  // of the last repayment period; 0 where none ran
    double last_balance = 0;        // stored, after the last period run: b0 where none ran
    int interest_payments = 0;      // periods of study and grace that paid their interest
    double first_interest_paid = 0;
    std::optional<interest_step> first_step;
};

// The run's first period that charges interest, where none came before.
void note_first_step(plan_run& run, const interest_step& step)
{
    if (!run.first_step) run.first_step = step;
}

void note_interest_paid(plan_run& run, const paid_interest& paid)
{
    if (!paid.paid) return;
    if (run.interest_payments++ == 0) run.first_interest_paid = paid.amount;
}

// Where a run writes what it sees: the row's timeline year by year
// (plan_row_of), or its periods after graduation (plan_periods). One plain
// function runs both, so that the module holds one copy of the run.
struct plan_record {
    plan_row* row = nullptr;
    std::vector<plan_period>* periods = nullptr;
    int per_year = 1;
    int room = 0;  // periods still to come in the row's year after graduation now open
};

// A study year: its balance at its end and the interest it paid.
void record_study_year(plan_record& record, double balance, int interest_payments, double interest_payment)
{
    if (record.row == nullptr) return;
    plan_row& row = *record.row;
    plan_year& year = row.by_year[static_cast<std::size_t>(row.years++)];
    year.balance = balance;
    year.study = true;
    year.interest_payments = interest_payments;
    year.interest_payment = interest_payment;
}

// A period after graduation: into the list of periods, or into its year,
// which it opens where the year before is full.
void record_period(plan_record& record, const period_seen& period)
{
    if (record.periods != nullptr) {
        record.periods->push_back({.balance = period.balance,
                                   .grace = !period.repayment,
                                   .last_paid = false,
                                   .pays = period.pays,
                                   .payment = period.payment});
        return;
    }
    plan_row& row = *record.row;
    if (record.room == 0) {
        ++row.years;  // a year after graduation, as plan_row_of zeroed it
        record.room = record.per_year;
    }
    plan_year& year = row.by_year[static_cast<std::size_t>(row.years - 1)];
    year.balance = period.balance;
    if (period.repayment) {
        ++year.payments;
    } else if (period.pays) {
        ++year.interest_payments;
        year.interest_payment = period.payment;
    }
    year.lump = year.lump || period.lump;
    --record.room;
}

bool paid_off(const plan_run& run) { return run.periods > 0 && run.last_balance <= 0; }

// The last payment of a row paid off was only what was owed, and left
// nothing: its period, or its year, shows 0.
void record_paid_off(plan_record& record, double last_payment)
{
    if (record.periods != nullptr) {
        record.periods->back() = {
            .balance = 0.0, .grace = false, .last_paid = true, .pays = true, .payment = last_payment};
        return;
    }
    plan_year& last = record.row->by_year[static_cast<std::size_t>(record.row->years - 1)];
    last.balance = 0.0;
    last.last_paid = true;
}

// A row: its study years, each recorded with its balance at its end and the
// interest it paid (periods and the amount of each); where something is
// owed at graduation, its grace periods and its repayment periods, each
// recorded as a period_seen. The repayment runs while the balance is
// positive, up to the cap, with no early end: the balance still owed is a
// figure.
plan_run run_plan(const plan_terms& terms, const payment_plan& plan, int study_years, plan_record& record)
{
    const charge how = charge_of(plan);
    const bool interest_in_study = plan.interest_from == interest_start::loan;
    const bool interest_in_grace = plan.interest_from != interest_start::repayment;
    plan_run run;
    owed_parts parts;
    // A period of study or grace where interest runs, with the first step
    // and the interest paid noted; returns what it paid.
    const auto interest_period = [&terms, &run, &parts, how]() {
        const double before = owed(parts, how);
        const paid_interest paid = charge_period(terms, how, parts);
        if (how != charge::is_paid || paid.paid) note_first_step(run, {before, owed(parts, how), paid.amount});
        note_interest_paid(run, paid);
        return paid;
    };

    for (int year = 1; year <= study_years; ++year) {
        // The year's loan, and the periods where interest runs after it.
        int periods = interest_in_study ? plan.per_year : 0;
        if (how == charge::compounds && interest_in_study) {
            // The sum with the loan stays in 64 bits for the first period's
            // interest; each period's balance is stored. The first loan's
            // sum with nothing owed is the loan itself, exactly.
            const double with_loan = to_double(add(to_extended(parts.principal), terms.regular.loan));
            parts.principal = integer_borrowing_year(terms.regular, parts.principal);
            note_first_step(run, {with_loan, parts.principal});
            --periods;
        } else {
            parts.principal = integer_loan_year(terms.regular, parts.principal);
        }
        paid_interest paid;
        int paid_periods = 0;
        for (int period = 0; period < periods; ++period) {
            paid = interest_period();
            paid_periods += paid.paid ? 1 : 0;
        }
        record_study_year(record, owed(parts, how), paid_periods, paid.amount);
    }
    run.graduation_debt = owed(parts, how);
    run.repayment_start = run.graduation_debt;
    run.last_balance = run.graduation_debt;
    if (!(run.graduation_debt > 0)) return run;  // nothing owed: the row ends at graduation

    for (int period = 0; period < plan.grace; ++period) {
        const paid_interest paid = interest_in_grace ? interest_period() : paid_interest{};
        record_period(record, period_seen{.balance = owed(parts, how),
                                          .repayment = false,
                                          .pays = paid.paid,
                                          .payment = paid.amount,
                                          .lump = false});
    }
    // Simple interest's accrued interest is added as repayment starts; from
    // there each period is the console's repayment year with the period's
    // factor: the interest stored, then the whole payment taken off it.
    if (how == charge::accrues) run.accrued = parts.accrued;
    const double start = owed(parts, how);
    run.repayment_start = start;
    run.last_balance = start;
    const period_payments& payments = terms.payments;
    bool first = true;
    run.periods = count_plan_periods(
        [&](double debt, bool lump) {
            const double with_interest = integer_interest_period(terms.regular, debt);
            const double closing = integer_payment(lump ? terms.with_lump : terms.regular, with_interest);
            const double payment = lump ? payments.with_lump : payments.regular;
            if (first) {
                run.first_with_interest = with_interest;
                run.first_balance = closing;
                first = false;
            }
            run.last_with_interest = with_interest;
            run.last_balance = closing;
            record_period(
                record,
                period_seen{.balance = closing, .repayment = true, .pays = true, .payment = payment, .lump = lump});
            return closing;
        },
        start, payments.lump_at, repayment_end::after_every_year, repayment_cap(plan));
    if (run.periods > 0) {
        // Where no period of study or grace charged interest, the first
        // repayment period did.
        note_first_step(run, {start, run.first_with_interest});
        const bool lump_first = payments.lump_at == 1;
        run.first_payment = lump_first ? payments.with_lump : payments.regular;
        run.regular_first_balance =
            lump_first ? integer_payment(terms.regular, run.first_with_interest) : run.first_balance;
    }
    if (paid_off(run)) record_paid_off(record, run.last_with_interest);
    return run;
}

// Why the last stored balance tells whether any was infinite. The rate is
// finite and at least zero, so the period's rate i is finite and at least
// zero and the factor finite and at least one: an infinite balance times the
// factor stays that infinity, and adding a loan keeps it (a balance has the
// loans' sign, so an infinite one meets no loan of the other sign). Under
// simple interest an infinite P makes A infinite of its sign (or NaN, 0 * INF
// at a rate of 0), and an infinite A (i * P overflowing) makes P + A
// infinite; either is carried into what is owed, into P when repayment
// starts, and on. In repayment a finite balance with its interest is finite
// unless the product overflows, and an infinite one less any payment is an
// infinity or NaN (INF - INF); a balance of -INF or NaN ends the loop, +INF
// stays to the cap. So from the first infinite value on, every stored
// balance is infinite or NaN, the last included; and NaN arises only from an
// infinity (no input is NaN, no factor zero or infinite). Interest paid
// while studying adds nothing to the balance, but an infinite payment of it,
// rd(i * B) overflowing, makes the first repayment period's rd(f * b0)
// infinite too: b0 is B as it stands at graduation, no smaller (the loans
// have one sign, and something is owed), and f = i + 1 is above i.
plan_outcome outcome_of(const plan_run& run)
{
    if (!std::isfinite(run.last_balance)) return plan_outcome::infinite;
    if (!(run.repayment_start > 0)) return plan_outcome::nothing_owed;
    if (paid_off(run)) return plan_outcome::repaid;
    if (run.regular_first_balance >= run.repayment_start) return plan_outcome::never_falls;
    return plan_outcome::not_repaid;
}

// `count` repayment periods of the row, among them the one-off payment's
// period where `lump` and the last payment where `last_paid`: each pays the
// period's payment, the lump's period that with the lump, the last only
// what was owed (also where the lump's period is the last).
void add_repayments(exact_sum& sum, const plan_row& row, int count, bool lump, bool last_paid)
{
    const bool lump_whole = lump && !(last_paid && row.lump_period == row.periods);
    const int whole = count - (last_paid ? 1 : 0) - (lump_whole ? 1 : 0);
    for (int k = 0; k < whole; ++k) add(sum, row.period_payment);
    if (lump_whole) add(sum, row.lump_payment);
    if (last_paid) add(sum, row.last_payment);
}

// The interest a year paid while studying.
void add_interest_paid(exact_sum& sum, const plan_year& year)
{
    for (int k = 0; k < year.interest_payments; ++k) add(sum, year.interest_payment);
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

extended period_rate(double interest_rate, int per_year)
{
    assert(per_year == 1 || per_year == 12);
    // The quotient by 1 is the dividend itself: one payment a year gives
    // yearly_factor's bits.
    return divide(yearly_rate(interest_rate), static_cast<std::uint32_t>(per_year));
}

extended period_factor(double interest_rate, int per_year)
{
    return add(period_rate(interest_rate, per_year), to_extended(1.0));
}

period_payments period_payments_of(double payment_amount, const payment_plan& plan)
{
    const double regular = stored_sum(payment_amount, plan.extra);
    if (plan.lump == 0) return {regular, regular, 0};
    return {regular, stored_sum(regular, plan.lump), plan.lump_at};
}

plan_row plan_row_of(double interest_rate, double loan_amount, double payment_amount, const payment_plan& plan,
                     int study_years)
{
    check_plan(plan, study_years);
    const plan_terms terms = plan_terms_of(interest_rate, loan_amount, payment_amount, plan);
    plan_row row{};
    row.study_years = study_years;
    plan_record record{.row = &row, .per_year = plan.per_year};
    const plan_run run = run_plan(terms, plan, study_years, record);
    row.graduation_debt = run.graduation_debt;
    row.repayment_start = run.repayment_start;
    row.periods = run.periods;
    row.outcome = outcome_of(run);
    row.first_with_interest = run.first_with_interest;
    row.paid_off = paid_off(run);
    row.first_balance = row.paid_off && run.periods == 1 ? 0.0 : run.first_balance;
    row.last_payment = row.paid_off ? run.last_with_interest : 0.0;
    row.still_owed = row.paid_off ? 0.0 : run.last_balance;
    row.accrued_interest = run.accrued;
    row.period_payment = terms.payments.regular;
    row.lump_payment = terms.payments.with_lump;
    row.lump_period = terms.payments.lump_at > 0 && run.periods >= terms.payments.lump_at ? terms.payments.lump_at : 0;
    row.first_payment = row.paid_off && run.periods == 1 ? row.last_payment : run.first_payment;
    row.interest_payments = run.interest_payments;
    row.first_interest_paid = run.first_interest_paid;
    row.first_step = run.first_step;
    return row;
}

exact_sum interest_of(const interest_step& step)
{
    exact_sum interest;
    add(interest, step.after);
    subtract(interest, step.before);
    add(interest, step.paid);
    return interest;
}

std::vector<plan_period> plan_periods(double interest_rate, double loan_amount, double payment_amount,
                                      const payment_plan& plan, int study_years)
{
    check_plan(plan, study_years);
    const plan_terms terms = plan_terms_of(interest_rate, loan_amount, payment_amount, plan);
    std::vector<plan_period> periods;
    periods.reserve(static_cast<std::size_t>(plan.grace) + static_cast<std::size_t>(repayment_cap(plan)));
    plan_record record{.periods = &periods};
    run_plan(terms, plan, study_years, record);
    return periods;
}

plan_figures figures_of(const plan_row& row, double loan_amount)
{
    plan_figures figures;
    for (int year = 0; year < row.study_years; ++year) add(figures.borrowed, loan_amount);
    for (int year = 0; year < row.years; ++year)
        add_interest_paid(figures.interest_paid_while_studying, year_at(row, year));
    figures.paid = figures.interest_paid_while_studying;
    add_repayments(figures.paid, row, row.periods, row.lump_period > 0, row.paid_off);
    add(figures.still_owed, row.still_owed);
    figures.interest = figures.paid;
    add(figures.interest, row.still_owed);
    subtract(figures.interest, figures.borrowed);
    if (row.periods > 0 && std::isfinite(row.repayment_start)) {
        figures.first_interest = interest_of(first_repayment_step(row));
    }
    return figures;
}

plan_year_figures year_figures(const plan_row& row, int year, double loan_amount)
{
    const plan_year& this_year = year_at(row, year);
    plan_year_figures figures;
    if (this_year.study) add(figures.loan, loan_amount);
    add_interest_paid(figures.payment, this_year);
    add_repayments(figures.payment, row, this_year.payments, this_year.lump, this_year.last_paid);
    const double start = year > 0 ? year_at(row, year - 1).balance : 0.0;
    figures.interest = interest_between(start, this_year.balance, figures.loan, figures.payment);
    return figures;
}

plan_year_figures period_figures(const std::vector<plan_period>& periods, const plan_row& row, std::size_t period)
{
    LOAN_CHECK_BOUND(period < periods.size());
    const plan_period& this_period = periods[period];
    plan_year_figures figures;
    if (this_period.pays) add(figures.payment, this_period.payment);
    const double start = period > 0 ? periods[period - 1].balance : row.graduation_debt;
    figures.interest = interest_between(start, this_period.balance, figures.loan, figures.payment);
    return figures;
}

extras_saving saving_of(const plan_row& row, const plan_figures& figures, const plan_row& without,
                        const plan_figures& without_figures)
{
    extras_saving saving;
    saving.outcome_without = without.outcome;
    saving.repaid_without = without.paid_off || without.outcome == plan_outcome::nothing_owed;
    if (!saving.repaid_without) return saving;
    saving.periods = without.periods - row.periods;
    saving.interest = without_figures.interest;
    subtract(saving.interest, figures.interest);
    return saving;
}

}  // namespace loan
