// A student's own payment plan, for the page: payments once or twelve times a
// year, interest from the first loan, from graduation or from the first
// payment, periods of grace between graduation and the first payment, and
// study lengths from one year. The arithmetic is the projection's own: each
// addition, subtraction and multiplication rounds its exact result once to
// 64 bits and each stored balance is rounded to a double; the period's factor
// is 1 + 0.01 * rate / per_year in three such steps, the division the exact
// quotient rounded once, never rounded to a double. With one payment a year,
// interest from the first loan and no grace, a row is the console's row bit
// for bit. Unlike the console's, a row runs every period to the cap (the
// balance still owed after it is a figure of its own), and the last payment
// is only what is owed. The console uses none of it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "contract.hpp"
#include "exact_sum.hpp"
#include "extended.hpp"
#include "projection_algorithm.hpp"

namespace loan {

enum class interest_start {
    loan,        // at the first loan: each study year's loan and balance earn the year's interest
    graduation,  // study years add the loans alone; interest from graduation, through the grace periods
    repayment,   // no interest in study or grace; the first repayment period charges its interest
};

struct payment_plan {
    int per_year = 1;  // payments a year: 1 or 12
    interest_start interest_from = interest_start::loan;
    int grace = 0;  // periods between graduation and the first payment: 0 to max_grace_years * per_year
};

inline constexpr int max_grace_years = 10;

// The repayment periods a row runs at most: max_payment_years of payments.
constexpr int repayment_cap(const payment_plan& plan) { return max_payment_years * plan.per_year; }

// 1 + 0.01 * rate / per_year (per_year 1 or 12): 0.01 * rate rounded to 64
// bits, for 12 its exact quotient by 12 rounded to 64 bits, plus 1 rounded to
// 64 bits. For one payment a year, the console's yearly factor.
extended period_factor(double interest_rate, int per_year);

// How a row ends, checked in this order:
//   infinite: a stored balance passes the largest double;
//   nothing_owed: nothing is owed at graduation, so the row ends there;
//   repaid: a payment leaves a balance of zero or less, within the cap;
//   never_falls: the first repayment period leaves the balance no lower: the
//     payment is no more than the period's interest, and (each period being
//     monotone in the balance) no later period leaves it lower either;
//   not_repaid: the balance falls, but is still positive after the cap.
enum class plan_outcome { repaid, nothing_owed, never_falls, not_repaid, infinite };

// The row's timeline in years: its study years, then the periods after
// graduation (grace, then repayment), per_year to a year, the last year
// perhaps partial.
inline constexpr int max_plan_years = last_study_years + max_grace_years + max_payment_years;

struct plan_year {
    // At the year's end, as shown: 0 after the last payment of a repaid row.
    double balance;
    bool study;      // a study year, with its loan
    int payments;    // repayment periods in the year, the last payment included
    bool last_paid;  // the year holds the last payment, which is only what was owed
};

struct plan_row {
    int study_years;
    double graduation_debt;
    double repayment_start;  // the balance after the grace periods, where the first payment finds it
    int periods;             // repayment periods run: 0 (nothing owed) to the cap
    plan_outcome outcome;
    // The first repayment period's balance with its interest, where one ran;
    // 0 otherwise.
    double first_with_interest;
    // The first repayment period's balance at its end, as shown: 0 where it
    // paid the debt off, or where none ran.
    double first_balance;
    // The last repayment period left no positive balance, so its payment was
    // only what was owed: every repaid row, and an infinite one paid off by
    // an infinite payment.
    bool paid_off;
    // Where paid off: the last payment, the last period's balance with its
    // interest, which is what was owed; 0 otherwise.
    double last_payment;
    // After the last period run: 0 where paid off; the graduation debt where
    // nothing was owed.
    double still_owed;
    int years;
    std::array<plan_year, max_plan_years> by_year;
};

// The year at index `year` (0 for the first) of the row's timeline.
inline const plan_year& year_at(const plan_row& row, int year)
{
    LOAN_CHECK_BOUND(year >= 0 && year < row.years);
    return row.by_year[static_cast<std::size_t>(year)];
}

// The row for `study_years` (1 to last_study_years), every period run, for a
// rate of zero or more and a valid plan.
plan_row plan_row_of(double interest_rate, double loan_amount, double payment_amount, const payment_plan& plan,
                     int study_years);

// The first period that charges interest, for telling the plan's model: the
// balance it finds and that balance with its interest, stored. With interest
// from the loan, the first study period (the first loan); from graduation,
// the first period after it, of grace or of repayment; from repayment, the
// first repayment period. None where nothing is owed at graduation and
// interest waits for it.
struct interest_step {
    double before;
    double after;
};

std::optional<interest_step> first_interest_step(double interest_rate, double loan_amount, const payment_plan& plan,
                                                 int study_years);

// The first repayment period's step: the balance where repayment starts and
// that balance with the period's interest, where a repayment period ran.
inline interest_step first_repayment_step(const plan_row& row)
{
    return {row.repayment_start, row.first_with_interest};
}

// The interest a step adds: its balance with interest less the balance it
// found, exactly (an infinity less itself is NaN).
exact_sum interest_of(const interest_step& step);

// A period after graduation, for the schedule period by period.
struct plan_period {
    double balance;  // at its end, as shown: 0 after the last payment
    bool grace;      // a grace period: nothing paid
    bool last_paid;  // the last payment, only what was owed
};

// Every period after graduation of the row: the grace periods, then the
// repayment periods; none where nothing is owed at graduation.
std::vector<plan_period> plan_periods(double interest_rate, double loan_amount, double payment_amount,
                                      const payment_plan& plan, int study_years);

// A row's figures, each an exact sum of its doubles:
//   borrowed: the loans, study_years of them;
//   paid: every payment made, the last one only what was owed;
//   still_owed: the balance after the last period (0 where paid off);
//   interest: all the interest ever added, in study, grace and repayment:
//     paid + still_owed - borrowed;
//   first_interest: the first repayment period's interest (interest_of its
//     first_repayment_step), where a repayment period ran and the balance
//     it found is finite.
struct plan_figures {
    exact_sum borrowed;
    exact_sum paid;
    exact_sum still_owed;
    exact_sum interest;
    exact_sum first_interest;
};

plan_figures figures_of(const plan_row& row, double loan_amount, double payment_amount);

// A year's figures, exact: its loan (in a study year), its payments (each
// whole payment and the last one), and its interest, the balance at its end
// less the balance before it (0 before the first year), less its loan, plus
// its payments; where the balance at its end is not finite, that value (an
// infinity, or the NaN of an infinite balance less an infinite payment).
struct plan_year_figures {
    exact_sum loan;
    exact_sum payment;
    exact_sum interest;
};

plan_year_figures year_figures(const plan_row& row, int year, double loan_amount, double payment_amount);

// The same for a period after graduation (index into plan_periods), the
// balance before the first being the graduation debt.
plan_year_figures period_figures(const std::vector<plan_period>& periods, const plan_row& row, std::size_t period,
                                 double payment_amount);

}  // namespace loan
