/*
 * Works out one row of a student loan plan twice over, first as stored balances and then as
 * printed figures. reference_plan_course steps the balance through study, grace and repayment,
 * rounding to a double at each point where a value is stored, and classifies the ending once all
 * balances exist. reference_plan_row calls it and turns the result into text, building its totals
 * as lists of signed terms that are summed exactly and rounded to cents only when written.
 * reference_plan_saving then compares two finished rows, which must share inputs and study length
 * for the difference to mean anything. No state survives between calls.
 */
#include "plan_reference.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "reference_figures.hpp"

namespace loan_test {

namespace {

using loan::extended;

// Lossless: the 53 significant bits of a double fit in the 64 of an extended, so rounding happens
// only in the operation that follows.
extended exact(double value) { return reference_to_extended(value); }

// A stored value: the 64-bit result rounded to a double.
double stored(const extended& value) { return reference_to_double(value); }

std::string text_of(const std::vector<signed_term>& terms) { return reference_amount_text(terms); }

std::string text_of(double value) { return reference_amount_text({{false, value}}); }

// Matches infinities of either sign; a NaN does not count.
bool any_infinite(const std::vector<double>& values)
{
    for (const double value : values) {
        if (std::isinf(value)) return true;
    }
    return false;
}

// Periods that paid nothing hold no value and are passed over.
bool any_infinite(const std::vector<std::optional<double>>& values)
{
    for (const std::optional<double>& value : values) {
        if (value && std::isinf(*value)) return true;
    }
    return false;
}

// A stored balance, or an interest payment made while studying, beyond the
// largest double.
bool any_infinite(const plan_course& course)
{
    for (const std::vector<double>& year : course.study) {
        if (any_infinite(year)) return true;
    }
    for (const std::vector<double>& year : course.study_paid) {
        if (any_infinite(year)) return true;
    }
    if (any_infinite(course.grace) || any_infinite(course.grace_paid)) return true;
    for (const repayment_period& period : course.repayment) {
        if (std::isinf(period.with_interest) || std::isinf(period.balance)) return true;
    }
    return false;
}

// Never falls: the regular payment, the one-off payment left out, leaves the
// first period's balance with its interest no lower than the balance it
// found.
plan_outcome outcome_of(const plan_course& course)
{
    // The order of these tests matters. An infinite payment leaves a balance of -INF, which also
    // sets paid_off, so infinity has to be ruled out before repaid is considered.
    if (any_infinite(course)) return plan_outcome::infinite;
    if (!(course.repayment_start > 0)) return plan_outcome::nothing_owed;
    if (course.paid_off) return plan_outcome::repaid;
    // front() is valid here because a positive repayment_start makes the repayment loop run at
    // least once. The difference is recomputed with the regular payment since the first period's
    // own balance may include the one-off payment. Example: 1000 owed at 5 % a year with a payment
    // of 50 gives 1050 - 50 = 1000, no lower than the start, so the debt never falls.
    const double regular_first =
        stored(reference_subtract(exact(course.repayment.front().with_interest), exact(course.regular_payment)));
    if (regular_first >= course.repayment_start) return plan_outcome::never_falls;
    return plan_outcome::not_repaid;
}

// A period after graduation as the schedule shows it.
struct shown_period {
    double balance;                 // 0 after the last payment of a course paid off
    bool repayment;                 // false in grace
    bool pays;                      // a repayment, or interest paid in grace
    std::vector<signed_term> paid;  // the payment, the interest paid, or the w of that last period
};

// Flattens grace and repayment into one list, grace first; callers rely on that order to find
// where repayment begins. The final period of a paid-off course is rewritten: with 300 owed
// including interest and a payment of 500, the course stores a balance of -200, but the period
// shows 0 with 300 paid.
std::vector<shown_period> periods_after_graduation(const plan_course& course)
{
    std::vector<shown_period> periods;
    if (!(course.repayment_start > 0)) return periods;  // nothing owed: the study years alone
    for (std::size_t i = 0; i < course.grace.size(); ++i) {
        const std::optional<double>& paid = course.grace_paid[i];
        periods.push_back({course.grace[i], false, paid.has_value(),
                           paid ? std::vector<signed_term>{{false, *paid}} : std::vector<signed_term>{}});
    }
    for (std::size_t i = 0; i < course.repayment.size(); ++i) {
        const repayment_period& period = course.repayment[i];
        const bool last_paid_off = course.paid_off && i + 1 == course.repayment.size();
        periods.push_back(last_paid_off ? shown_period{0.0, true, true, {{false, period.with_interest}}}
                                        : shown_period{period.balance, true, true, {{false, period.payment}}});
    }
    return periods;
}

std::vector<signed_term> terms_of(const std::vector<double>& values)
{
    std::vector<signed_term> terms;
    for (const double value : values) terms.push_back({false, value});
    return terms;
}

// The interest of a stretch of the timeline: its closing balance less its
// opening one, less what was borrowed, plus what was paid; where the closing
// balance is not finite, that value alone (an infinity stays itself, rather
// than INF - INF).
std::vector<signed_term> interest_terms(double end, double start, const std::vector<signed_term>& borrowed,
                                        const std::vector<signed_term>& paid)
{
    // An infinite closing balance minus an infinite opening one would give NaN, so the opening
    // balance must not enter the sum here.
    if (!std::isfinite(end)) return {{false, end}};
    std::vector<signed_term> terms{{false, end}, {true, start}};
    // Borrowed terms change sign because a loan raises the balance without being interest.
    // Example: a first year that opens at 0, borrows 1000 and closes at 1050 gives 1050 - 0 - 1000
    // = 50. A repayment year from 1050 to 602.50 that paid 500 gives 602.50 - 1050 + 500 = 52.50.
    for (const signed_term& term : borrowed) terms.push_back({!term.subtract, term.value});
    terms.insert(terms.end(), paid.begin(), paid.end());
    return terms;
}

}  // namespace

const char* plan_outcome_name(plan_outcome outcome)
{
    switch (outcome) {
    case plan_outcome::repaid:
        return "repaid";
    case plan_outcome::nothing_owed:
        return "nothing_owed";
    case plan_outcome::never_falls:
        return "never_falls";
    case plan_outcome::not_repaid:
        return "not_repaid";
    case plan_outcome::infinite:
        break;
    }
    return "infinite";
}

// lump_at is left out on purpose: without a lump it has no effect.
bool has_extras(const plan_options& options) { return options.extra != 0 || options.lump != 0; }

plan_options without_extras(plan_options options)
{
    options.extra = 0;
    options.lump = 0;
    // Back to the default, which also satisfies the range assert in reference_plan_course whatever
    // the caller passed.
    options.lump_at = 1;
    return options;
}

// The product is rounded to 64 bits before the division, so a monthly rate is rounded twice;
// dividing the exact product would be able to differ in the last bit. Example: 6 % gives about
// 0.06 a year, then about 0.005 a month.
extended reference_plan_rate(int per_year, double rate)
{
    assert(per_year == 1 || per_year == 12);
    extended period_rate = reference_multiply(exact(0.01), exact(rate));
    if (per_year == 12) period_rate = reference_divide(period_rate, 12U);
    return period_rate;
}

extended reference_plan_factor(int per_year, double rate)
{
    return reference_add(reference_plan_rate(per_year, rate), exact(1.0));
}

plan_course reference_plan_course(const plan_options& options, const plan_inputs& inputs, int study_years)
{
    assert(options.per_year == 1 || options.per_year == 12);
    assert(options.grace >= 0 && options.grace <= 10 * options.per_year);
    assert(study_years >= 1 && study_years <= plan_last_study_years);
    assert(options.extra >= 0 && options.lump >= 0);
    assert(options.lump_at >= 1 && options.lump_at <= plan_cap_years * options.per_year);
    // Both forms are needed. Compounding multiplies a balance by the factor and rounds to a double
    // once, whereas interest that is paid or accrued apart needs the rate alone.
    const extended rate = reference_plan_rate(options.per_year, inputs.rate);
    const extended factor = reference_plan_factor(options.per_year, inputs.rate);
    const extended loan = exact(inputs.loan);
    const bool interest_in_study = options.interest_from == interest_start::loan;
    const bool interest_in_grace = options.interest_from != interest_start::repayment;
    const bool paid_while_studying = options.pay_interest;
    // Paying interest takes precedence over the simple kind: nothing is left to accrue, so accrued
    // stays 0.
    const bool simple = !paid_while_studying && options.interest == interest_kind::simple;

    plan_course course;
    course.study_years = study_years;
    // Every stored double reads back exactly as an extended value. The
    // loans, with compound interest added to them; simple interest accrued
    // apart.
    double principal = 0.0;
    double accrued = 0.0;
    // Under simple interest the rounded sum is only reported, never written back to principal, so
    // its rounding does not feed into later periods. In the other modes principal is the whole
    // debt.
    const auto owed = [&] { return simple ? stored(reference_add(exact(principal), exact(accrued))) : principal; };
    // A period of study or grace where interest runs (but the compound one
    // that takes the year's loan in 64 bits): what it paid, if it paid.
    const auto interest_period = [&]() -> std::optional<double> {
        if (paid_while_studying) {
            // With no positive principal the period counts as paying nothing, which is different
            // from a payment of zero: study_paid gets no entry, so it can be shorter than the
            // matching year of study.
            if (!(principal > 0)) return std::nullopt;
            return stored(reference_multiply(rate, exact(principal)));
        }
        if (simple) {
            // Interest is taken on the loans alone and rounded before it is added to accrued, two
            // separate roundings that must stay in this order.
            const double interest = stored(reference_multiply(rate, exact(principal)));
            accrued = stored(reference_add(exact(accrued), exact(interest)));
        } else {
            principal = stored(reference_multiply(factor, exact(principal)));
        }
        return std::nullopt;
    };

    for (int year = 0; year < study_years; ++year) {
        std::vector<double> stored_balances;
        std::vector<double> paid;
        const extended with_loan = reference_add(exact(principal), loan);  // kept in 64 bits
        // The year's first compound period multiplies the 64-bit sum of old balance and new loan,
        // without storing that sum first, which would add a rounding. Example at 5 % a year with
        // loans of 1000: 1050, then 2050 * 1.05 = 2152.50, then 3310.13, and 4525.63 after the
        // fourth year.
        if (interest_in_study && !simple && !paid_while_studying) {
            principal = stored(reference_multiply(factor, with_loan));
            stored_balances.push_back(principal);
            // Starts at 1 because the first period was done above together with the loan; yearly
            // plans skip this loop.
            for (int period = 1; period < options.per_year; ++period) {
                principal = stored(reference_multiply(factor, exact(principal)));
                stored_balances.push_back(principal);
            }
        } else {
            principal = stored(with_loan);
            for (int period = 0; interest_in_study && period < options.per_year; ++period) {
                if (const std::optional<double> amount = interest_period()) paid.push_back(*amount);
                stored_balances.push_back(owed());
            }
            // Without interest during study the loop above does not run, so this keeps at least
            // one balance in each year; reference_plan_row reads back() of it.
            if (!interest_in_study) stored_balances.push_back(owed());
        }
        course.study.push_back(stored_balances);
        course.study_paid.push_back(paid);
    }
    course.graduation_debt = owed();

    // Where nothing is owed at graduation the row ends there: no grace runs.
    const bool owed_at_graduation = course.graduation_debt > 0;
    // Grace without interest still records a balance and an empty payment for each period, which
    // keeps grace and grace_paid the same length.
    for (int period = 0; owed_at_graduation && period < options.grace; ++period) {
        const std::optional<double> paid = interest_in_grace ? interest_period() : std::nullopt;
        course.grace.push_back(owed());
        course.grace_paid.push_back(paid);
    }
    // Simple interest: P = rd(P + A) as repayment starts.
    if (owed_at_graduation && simple) course.accrued = accrued;
    // From here on there is a single balance. Simple interest accrued so far is merged into it and
    // bears interest during repayment like the rest.
    course.repayment_start = owed();
    course.regular_payment = stored(reference_add(exact(inputs.payment), exact(options.extra)));
    course.lump_payment = options.lump != 0 ? stored(reference_add(exact(course.regular_payment), exact(options.lump)))
                                            : course.regular_payment;
    // Zero means no one-off payment: period numbers below start at 1, so it matches none of them.
    const std::size_t lump_at = options.lump != 0 ? static_cast<std::size_t>(options.lump_at) : 0;

    const auto cap = static_cast<std::size_t>(plan_cap_years * options.per_year);
    double balance = course.repayment_start;
    if (balance > 0) {
        // Interest is added and stored before the payment is taken off, and both values are kept.
        // The loop ends at the first balance that is not positive, or at the cap of 100 yearly or
        // 1200 monthly periods. Example: 4525.63 at 5 % with payments of 500 becomes 4751.91, then
        // 4251.91, and ends after 13 periods.
        while (balance > 0 && course.repayment.size() < cap) {
            const double payment =
                course.repayment.size() + 1 == lump_at ? course.lump_payment : course.regular_payment;
            const double with_interest = stored(reference_multiply(factor, exact(balance)));
            balance = stored(reference_subtract(exact(with_interest), exact(payment)));
            course.repayment.push_back({with_interest, balance, payment});
        }
        course.paid_off = balance <= 0;
    }
    // Must come last, since it reads the balances, repayment_start and paid_off set above.
    course.outcome = outcome_of(course);
    return course;
}

plan_row reference_plan_row(const plan_options& options, const plan_inputs& inputs, int study_years)
{
    plan_row row;
    row.course = reference_plan_course(options, inputs, study_years);
    const plan_course& course = row.course;
    const bool owed = course.repayment_start > 0;

    const std::vector<signed_term> loan_term{{false, inputs.loan}};
    std::vector<signed_term> borrowed;
    for (int year = 0; year < study_years; ++year) borrowed.push_back({false, inputs.loan});
    const std::vector<shown_period> after = periods_after_graduation(course);
    // The interest paid while studying, in study and in grace, then every
    // repayment.
    std::vector<signed_term> interest_paid;
    for (const std::vector<double>& year : course.study_paid) {
        for (const double amount : year) interest_paid.push_back({false, amount});
    }
    // Stops at the first repayment; grace periods all come before it.
    for (std::size_t k = 0; k < after.size() && !after[k].repayment; ++k) {
        interest_paid.insert(interest_paid.end(), after[k].paid.begin(), after[k].paid.end());
    }
    std::vector<signed_term> paid;
    for (const std::vector<double>& year : course.study_paid) {
        for (const double amount : year) paid.push_back({false, amount});
    }
    for (const shown_period& period : after) paid.insert(paid.end(), period.paid.begin(), period.paid.end());
    // Nothing is owed after a course paid off; otherwise the last balance
    // (b0 itself where no repayment period ran).
    const double still_owed = course.paid_off            ? 0.0
                              : course.repayment.empty() ? course.repayment_start
                                                         : course.repayment.back().balance;
    // All the interest ever charged: what was paid and is still owed, less
    // what was borrowed.
    std::vector<signed_term> interest = paid;
    // Example: one loan of 1000 at 5 % repaid by 500 a year stands at 1050 on graduation and pays
    // 500, 500 and 139.26. Paid 1139.26 plus owed 0 less borrowed 1000 gives 139.26 of interest.
    interest.push_back({false, still_owed});
    for (const signed_term& term : borrowed) interest.push_back({true, term.value});

    row.graduation_debt = text_of(course.graduation_debt);
    row.total_borrowed = text_of(borrowed);
    row.total_paid = text_of(paid);
    row.total_interest = text_of(interest);
    row.still_owed = text_of(still_owed);
    row.repayment_start = text_of(course.repayment_start);
    row.interest_paid_while_studying = text_of(interest_paid);
    if (!interest_paid.empty()) row.first_interest_paid = text_of(interest_paid.front().value);
    row.paid_terms = paid;
    row.interest_terms = interest;
    row.still_owed_value = still_owed;
    // A positive start guarantees a first repayment period, and a finite one keeps the subtraction
    // from becoming INF - INF.
    if (owed && std::isfinite(course.repayment_start)) {
        row.first_interest = text_of({{false, course.repayment.front().with_interest}, {true, course.repayment_start}});
    }
    if (course.paid_off) row.last_payment = text_of(course.repayment.back().with_interest);
    if (!course.repayment.empty()) {
        // A course repaid in its very first period paid only what was owed, not the full payment
        // stored for it.
        row.first_payment =
            text_of(course.paid_off && course.repayment.size() == 1 ? course.repayment.front().with_interest
                                                                    : course.repayment.front().payment);
    }

    double start = 0.0;
    for (int year = 0; year < study_years; ++year) {
        const auto y = static_cast<std::size_t>(year);
        // The study loop puts at least one balance in every year, so back() is valid.
        const double end = course.study[y].back();
        const std::vector<signed_term> year_paid = terms_of(course.study_paid[y]);
        row.years.push_back({year + 1, text_of(end), text_of(inputs.loan), year_paid.empty() ? "" : text_of(year_paid),
                             text_of(interest_terms(end, start, loan_term, year_paid))});
        start = end;
    }
    const auto per_year = static_cast<std::size_t>(options.per_year);
    // Groups periods into years counted from graduation, so one year can mix grace and repayment,
    // and the last may be short. Example: 4 study years and 14 monthly periods give year 5 with 12
    // periods and year 6 with 2. The first group opens from the last study year's closing balance,
    // still held in start.
    for (std::size_t first = 0; first < after.size(); first += per_year) {
        const std::size_t end_index = std::min(first + per_year, after.size());
        std::vector<signed_term> year_paid;
        bool any_payment = false;
        for (std::size_t k = first; k < end_index; ++k) {
            year_paid.insert(year_paid.end(), after[k].paid.begin(), after[k].paid.end());
            any_payment = any_payment || after[k].pays;
        }
        const double end = after[end_index - 1].balance;
        row.years.push_back({study_years + 1 + static_cast<int>(first / per_year), text_of(end), "",
                             any_payment ? text_of(year_paid) : "",
                             text_of(interest_terms(end, start, {}, year_paid))});
        start = end;
    }

    if (!after.empty())
        row.period_interest = text_of(interest_terms(after.back().balance, course.graduation_debt, {}, paid));
    // The yearly loop has moved start to the final balance, so it is set back to graduation before
    // the same stretch is walked period by period.
    start = course.graduation_debt;
    for (std::size_t k = 0; k < after.size(); ++k) {
        const double end = after[k].balance;
        row.periods.push_back({static_cast<int>(k + 1), text_of(end), after[k].pays ? text_of(after[k].paid) : "",
                               text_of(interest_terms(end, start, {}, after[k].paid))});
        start = end;
    }
    return row;
}

plan_saving reference_plan_saving(const plan_row& with, const plan_row& without)
{
    plan_saving saving;
    saving.outcome_without = without.course.outcome;
    saving.repaid_without = without.course.paid_off || without.course.outcome == plan_outcome::nothing_owed;
    // Without a repaid baseline there is no count or interest to compare, so periods stays 0 and
    // interest stays empty; callers should look at repaid_without first.
    if (!saving.repaid_without) return saving;
    saving.periods = static_cast<int>(without.course.repayment.size()) - static_cast<int>(with.course.repayment.size());
    // Subtracts the unrounded term lists rather than the two printed totals, so cents are rounded
    // once.
    saving.interest = text_of(difference_terms(without.interest_terms, with.interest_terms));
    return saving;
}

// Goes by the outcome rather than paid_off, which can also be set on an infinite row. Example: 13
// yearly periods against a limit of 10 years give -1, while 120 monthly periods just fit and give
// 120.
int reference_plan_periods_within(const plan_course& course, int per_year, int within_years)
{
    if (course.outcome == plan_outcome::nothing_owed) return 0;
    const auto periods = static_cast<int>(course.repayment.size());
    return course.outcome == plan_outcome::repaid && periods <= within_years * per_year ? periods : -1;
}

}  // namespace loan_test
