#include "plan_reference.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace loan_test {

namespace {

using loan::extended;

extended exact(double value) { return reference_to_extended(value); }

// A stored value: the 64-bit result rounded to a double.
double stored(const extended& value) { return reference_to_double(value); }

std::string text_of(const std::vector<signed_term>& terms) { return reference_amount_text(terms); }

std::string text_of(double value) { return reference_amount_text({{false, value}}); }

bool any_infinite(const std::vector<double>& values)
{
    for (const double value : values) {
        if (std::isinf(value)) return true;
    }
    return false;
}

bool any_infinite(const plan_course& course)
{
    for (const std::vector<double>& year : course.study) {
        if (any_infinite(year)) return true;
    }
    if (any_infinite(course.grace)) return true;
    for (const repayment_period& period : course.repayment) {
        if (std::isinf(period.with_interest) || std::isinf(period.balance)) return true;
    }
    return false;
}

plan_outcome outcome_of(const plan_course& course)
{
    if (any_infinite(course)) return plan_outcome::infinite;
    if (!(course.repayment_start > 0)) return plan_outcome::nothing_owed;
    if (course.paid_off) return plan_outcome::repaid;
    if (course.repayment.front().balance >= course.repayment_start) return plan_outcome::never_falls;
    return plan_outcome::not_repaid;
}

// A period after graduation as the schedule shows it.
struct shown_period {
    double balance;                 // 0 after the last payment of a course paid off
    bool repayment;                 // false in grace
    std::vector<signed_term> paid;  // the payment, or the w of that last period
};

std::vector<shown_period> periods_after_graduation(const plan_course& course, double payment)
{
    std::vector<shown_period> periods;
    if (!(course.repayment_start > 0)) return periods;  // nothing owed: the study years alone
    for (const double balance : course.grace) periods.push_back({balance, false, {}});
    for (std::size_t i = 0; i < course.repayment.size(); ++i) {
        const repayment_period& period = course.repayment[i];
        const bool last_paid_off = course.paid_off && i + 1 == course.repayment.size();
        periods.push_back(last_paid_off ? shown_period{0.0, true, {{false, period.with_interest}}}
                                        : shown_period{period.balance, true, {{false, payment}}});
    }
    return periods;
}

// The interest of a stretch of the timeline: its closing balance less its
// opening one, less what was borrowed, plus what was paid; where the closing
// balance is not finite, that value alone (an infinity stays itself, rather
// than INF - INF).
std::vector<signed_term> interest_terms(double end, double start, const std::vector<signed_term>& borrowed,
                                        const std::vector<signed_term>& paid)
{
    if (!std::isfinite(end)) return {{false, end}};
    std::vector<signed_term> terms{{false, end}, {true, start}};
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

extended reference_plan_factor(int per_year, double rate)
{
    assert(per_year == 1 || per_year == 12);
    extended period_rate = reference_multiply(exact(0.01), exact(rate));
    if (per_year == 12) period_rate = reference_divide(period_rate, 12U);
    return reference_add(period_rate, exact(1.0));
}

plan_course reference_plan_course(const plan_options& options, const plan_inputs& inputs, int study_years)
{
    assert(options.per_year == 1 || options.per_year == 12);
    assert(options.grace >= 0 && options.grace <= 10 * options.per_year);
    assert(study_years >= 1 && study_years <= plan_last_study_years);
    const extended factor = reference_plan_factor(options.per_year, inputs.rate);
    const extended loan = exact(inputs.loan);
    const extended payment = exact(inputs.payment);
    const bool interest_in_study = options.interest_from == interest_start::loan;
    const bool interest_in_grace = options.interest_from != interest_start::repayment;

    plan_course course;
    course.study_years = study_years;
    // Every stored double reads back exactly as an extended value.
    double balance = 0.0;
    for (int year = 0; year < study_years; ++year) {
        std::vector<double> stored_balances;
        const extended with_loan = reference_add(exact(balance), loan);  // kept in 64 bits
        if (interest_in_study) {
            balance = stored(reference_multiply(factor, with_loan));
            stored_balances.push_back(balance);
            for (int period = 1; period < options.per_year; ++period) {
                balance = stored(reference_multiply(factor, exact(balance)));
                stored_balances.push_back(balance);
            }
        } else {
            balance = stored(with_loan);
            stored_balances.push_back(balance);
        }
        course.study.push_back(stored_balances);
    }
    course.graduation_debt = balance;

    // Where nothing is owed at graduation the row ends there: no grace runs.
    const int grace = course.graduation_debt > 0 ? options.grace : 0;
    for (int period = 0; period < grace; ++period) {
        if (interest_in_grace) balance = stored(reference_multiply(factor, exact(balance)));
        course.grace.push_back(balance);
    }
    course.repayment_start = balance;

    const auto cap = static_cast<std::size_t>(plan_cap_years * options.per_year);
    if (balance > 0) {
        while (balance > 0 && course.repayment.size() < cap) {
            const double with_interest = stored(reference_multiply(factor, exact(balance)));
            balance = stored(reference_subtract(exact(with_interest), payment));
            course.repayment.push_back({with_interest, balance});
        }
        course.paid_off = balance <= 0;
    }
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
    const std::vector<shown_period> after = periods_after_graduation(course, inputs.payment);
    std::vector<signed_term> paid;
    for (const shown_period& period : after) paid.insert(paid.end(), period.paid.begin(), period.paid.end());
    // Nothing is owed after a course paid off; otherwise the last balance
    // (b0 itself where no repayment period ran).
    const double still_owed = course.paid_off            ? 0.0
                              : course.repayment.empty() ? course.repayment_start
                                                         : course.repayment.back().balance;
    // All the interest ever added: what was paid and is still owed, less what
    // was borrowed.
    std::vector<signed_term> interest = paid;
    interest.push_back({false, still_owed});
    for (const signed_term& term : borrowed) interest.push_back({true, term.value});

    row.graduation_debt = text_of(course.graduation_debt);
    row.total_borrowed = text_of(borrowed);
    row.total_paid = text_of(paid);
    row.total_interest = text_of(interest);
    row.still_owed = text_of(still_owed);
    row.paid_terms = paid;
    row.interest_terms = interest;
    row.still_owed_value = still_owed;
    if (owed && std::isfinite(course.repayment_start)) {
        row.first_interest = text_of({{false, course.repayment.front().with_interest}, {true, course.repayment_start}});
    }
    if (course.paid_off) row.last_payment = text_of(course.repayment.back().with_interest);

    double start = 0.0;
    for (int year = 0; year < study_years; ++year) {
        const double end = course.study[static_cast<std::size_t>(year)].back();
        row.years.push_back(
            {year + 1, text_of(end), text_of(inputs.loan), "", text_of(interest_terms(end, start, loan_term, {}))});
        start = end;
    }
    const auto per_year = static_cast<std::size_t>(options.per_year);
    for (std::size_t first = 0; first < after.size(); first += per_year) {
        const std::size_t end_index = std::min(first + per_year, after.size());
        std::vector<signed_term> year_paid;
        bool any_repayment = false;
        for (std::size_t k = first; k < end_index; ++k) {
            year_paid.insert(year_paid.end(), after[k].paid.begin(), after[k].paid.end());
            any_repayment = any_repayment || after[k].repayment;
        }
        const double end = after[end_index - 1].balance;
        row.years.push_back({study_years + 1 + static_cast<int>(first / per_year), text_of(end), "",
                             any_repayment ? text_of(year_paid) : "",
                             text_of(interest_terms(end, start, {}, year_paid))});
        start = end;
    }

    if (!after.empty())
        row.period_interest = text_of(interest_terms(after.back().balance, course.graduation_debt, {}, paid));
    start = course.graduation_debt;
    for (std::size_t k = 0; k < after.size(); ++k) {
        const double end = after[k].balance;
        row.periods.push_back({static_cast<int>(k + 1), text_of(end), after[k].repayment ? text_of(after[k].paid) : "",
                               text_of(interest_terms(end, start, {}, after[k].paid))});
        start = end;
    }
    return row;
}

int reference_plan_periods_within(const plan_course& course, int per_year, int within_years)
{
    if (course.outcome == plan_outcome::nothing_owed) return 0;
    const auto periods = static_cast<int>(course.repayment.size());
    return course.outcome == plan_outcome::repaid && periods <= within_years * per_year ? periods : -1;
}

}  // namespace loan_test
