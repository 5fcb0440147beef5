// A student's own payment plan, for the page: payments once or twelve times a
// year, interest from the first loan, from graduation or from the first
// payment, compound or simple (accrued apart in study and grace, added when
// repayment starts) or paid while studying, periods of grace between
// graduation and the first payment, an extra with every payment and a
// one-off payment, and study lengths from one year. The arithmetic is the
// projection's own: each addition, subtraction and multiplication rounds its
// exact result once to 64 bits and each stored balance is rounded to a
// double; the period's rate is 0.01 * rate / per_year in two such steps, the
// division the exact quotient rounded once, and the factor that plus 1, never
// rounded to a double. With one payment a year, interest from the first loan,
// compound, no grace and no extras, a row is the console's row bit for bit.
// Unlike the console's, a row runs every period to the cap (the balance
// still owed after it is a figure of its own), and the last payment is only
// what is owed. The console uses none of it.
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

// How the interest of study and grace is charged, in the periods where it
// runs (interest_from); repayment always compounds.
enum class interest_kind {
    // Each period's interest is added to the balance, which earns interest
    // from then on: B = rd(f * B).
    compound,
    // The interest accrues apart, on the loans alone: the loans P and the
    // accrued interest A, each stored, A = rd(A + rd(i * P)); what is owed is
    // rd(P + A), and A is added to P when repayment starts.
    simple,
};

struct payment_plan {
    int per_year = 1;  // payments a year: 1 or 12
    interest_start interest_from = interest_start::loan;
    int grace = 0;  // periods between graduation and the first payment: 0 to max_grace_years * per_year
    interest_kind interest = interest_kind::compound;
    // Interest paid while studying: each period of study and grace where
    // interest runs pays it, rd(i * B) on the loans B, and nothing is added
    // (so compound and simple are alike); nothing is paid on a balance of
    // zero or less. Repayment is as without.
    bool pay_interest = false;
    // Paid with every repayment period's payment, in its unit: zero or more,
    // finite. Each period pays rd(payment + extra).
    double extra = 0;
    // A one-off payment, zero or more, finite, made with the payment of
    // repayment period lump_at (1 to the cap), after its interest:
    // rd(rd(payment + extra) + lump). None where it is 0.
    double lump = 0;
    int lump_at = 1;
};

inline constexpr int max_grace_years = 10;

// The repayment periods a row runs at most: max_payment_years of payments.
constexpr int repayment_cap(const payment_plan& plan) { return max_payment_years * plan.per_year; }

// Whether the plan pays more than its payment: an extra or a one-off payment.
constexpr bool has_extras(const payment_plan& plan) { return plan.extra != 0 || plan.lump != 0; }

// The same plan without its extra and one-off payment: what the extras save
// is the difference between the two.
constexpr payment_plan without_extras(payment_plan plan)
{
    plan.extra = 0;
    plan.lump = 0;
    plan.lump_at = 1;
    return plan;
}

// The one-off payment's period when the payments a year change from `from`
// to `to` (1 or 12), so that it stays in the same year: month n is year
// ceil(n / 12), and year n month 12 (n - 1) + 1.
constexpr int lump_period_for(int lump_at, int from, int to)
{
    if (from == to) return lump_at;
    return to == 1 ? (lump_at + 11) / 12 : 12 * (lump_at - 1) + 1;
}

// 0.01 * rate / per_year (per_year 1 or 12): 0.01 * rate rounded to 64 bits,
// for 12 its exact quotient by 12 rounded to 64 bits. The rate simple
// interest and interest paid while studying charge, i.
extended period_rate(double interest_rate, int per_year);

// 1 + 0.01 * rate / per_year: period_rate plus 1 rounded to 64 bits. For one
// payment a year, the console's yearly factor.
extended period_factor(double interest_rate, int per_year);

// What a repayment period pays, formed once for a row (and for each payment
// the search tries): the payment with the extra, rd(payment + extra), and in
// the one-off payment's period that with the lump, rd(regular + lump); the
// last payment is still only what is owed.
struct period_payments {
    double regular;
    double with_lump;
    int lump_at;  // the one-off payment's period, from 1; 0 where there is none
};

period_payments period_payments_of(double payment_amount, const payment_plan& plan);

// The repayment periods of a plan's row from the balance `debt` where
// repayment starts, at most `cap`: period(debt, lump) turns a period's
// opening balance into its closing one, `lump` telling the one-off payment's
// period (lump_at, from 1; 0 for none). count_repayment_periods with that
// period: its early end, where `end` asks for it, holds only from the period
// after the lump's on, where the payment is the same in every period to come
// (before, the lump may still bring the balance down). One call of `period`,
// so that it is inlined once; the tests hold the plan's rows without a lump
// to the console's.
template <typename repayment_period>
int count_plan_periods(repayment_period&& period, double debt, int lump_at, repayment_end end, int cap)
{
    int periods = 0;
    while (debt > 0 && periods < cap) {
        ++periods;
        const double closing = period(debt, periods == lump_at);
        if (end == repayment_end::when_cap_is_certain && periods > lump_at && closing >= debt) return cap;
        debt = closing;
    }
    return periods;
}

// How a row ends, checked in this order:
//   infinite: a stored balance, or an interest payment made while
//     studying, passes the largest double;
//   nothing_owed: nothing is owed at graduation, so the row ends there;
//   repaid: a payment leaves a balance of zero or less, within the cap;
//   never_falls: the payment with the extra leaves the first repayment
//     period's balance no lower: it is no more than the period's interest,
//     and (each period being monotone in the balance) no later period but
//     the one-off payment's leaves it lower either;
//   not_repaid: the balance falls, but is still positive after the cap.
enum class plan_outcome { repaid, nothing_owed, never_falls, not_repaid, infinite };

// The row's timeline in years: its study years, then the periods after
// graduation (grace, then repayment), per_year to a year, the last year
// perhaps partial.
inline constexpr int max_plan_years = last_study_years + max_grace_years + max_payment_years;

struct plan_year {
    // At the year's end, as shown (what is owed: under simple interest the
    // loans and the interest accrued): 0 after the last payment of a repaid
    // row.
    double balance;
    bool study;      // a study year, with its loan
    int payments;    // repayment periods in the year, the last payment included
    bool last_paid;  // the year holds the last payment, which is only what was owed
    // Interest paid while studying: the year's periods of study or grace that
    // paid their interest, each the same amount (the loans owed do not
    // change within a year, nor over the grace).
    int interest_payments;
    double interest_payment;
    bool lump;  // the year holds the one-off payment's period
};

// Whether a payment falls in the year: a repayment, or interest paid.
constexpr bool pays(const plan_year& year) { return year.payments > 0 || year.interest_payments > 0; }

// The first period that charges interest, for telling the plan's model: the
// balance it finds, that balance with its interest as stored (what is owed:
// under simple interest the loans and the interest accrued), and the
// interest it paid (while studying; 0 otherwise). With interest from the
// loan, the first study period (the first loan); from graduation, the first
// period after it, of grace or of repayment; from repayment, the first
// repayment period.
struct interest_step {
    double before;
    double after;
    double paid = 0;
};

struct plan_row {
    int study_years;
    double graduation_debt;
    // The balance after the grace periods, where the first payment finds it:
    // under simple interest the loans with the interest accrued added.
    double repayment_start;
    int periods;  // repayment periods run: 0 (nothing owed) to the cap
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
    // Under simple interest, the interest accrued in study and grace, added
    // to the loans when repayment starts; 0 otherwise.
    double accrued_interest;
    // What each repayment period pays (period_payments_of), and the period
    // that made the one-off payment: lump_at where the row ran that far, 0
    // where it ended before or there is none.
    double period_payment;
    double lump_payment;
    int lump_period;
    // What the first repayment period paid: the payment with the extra (and
    // the lump where it falls there), or what was owed where it paid the
    // debt off; 0 where none ran.
    double first_payment;
    // Interest paid while studying: how many periods paid it, and the first
    // of them (0 where none).
    int interest_payments;
    double first_interest_paid;
    // The first period that charges interest; none where nothing is owed at
    // graduation and interest waits for it, or where interest paid while
    // studying finds nothing owed.
    std::optional<interest_step> first_step;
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

// The first repayment period's step: the balance where repayment starts and
// that balance with the period's interest, where a repayment period ran.
inline interest_step first_repayment_step(const plan_row& row)
{
    return {row.repayment_start, row.first_with_interest};
}

// The interest a step charges: its balance with interest less the balance
// it found, plus what it paid, exactly (an infinity less itself is NaN).
exact_sum interest_of(const interest_step& step);

// A period after graduation, for the schedule period by period.
struct plan_period {
    double balance;  // at its end, as shown: 0 after the last payment
    bool grace;      // a grace period: no repayment
    bool last_paid;  // the last payment, only what was owed
    // A payment falls in it: every repayment period, and a grace period that
    // pays its interest while studying; `payment` is what it paid (0 where
    // nothing): the payment with the extra, and the lump in its period, the
    // last only what was owed.
    bool pays;
    double payment;
};

// Every period after graduation of the row: the grace periods, then the
// repayment periods; none where nothing is owed at graduation.
std::vector<plan_period> plan_periods(double interest_rate, double loan_amount, double payment_amount,
                                      const payment_plan& plan, int study_years);

// A row's figures, each an exact sum of its doubles:
//   borrowed: the loans, study_years of them;
//   paid: every payment made, the last one only what was owed, and the
//     interest paid while studying;
//   still_owed: the balance after the last period (0 where paid off);
//   interest: all the interest ever charged, in study, grace and repayment,
//     paid while studying or added: paid + still_owed - borrowed;
//   first_interest: the first repayment period's interest (interest_of its
//     first_repayment_step), where a repayment period ran and the balance
//     it found is finite;
//   interest_paid_while_studying: the part of paid that was interest paid
//     in study and grace.
struct plan_figures {
    exact_sum borrowed;
    exact_sum paid;
    exact_sum still_owed;
    exact_sum interest;
    exact_sum first_interest;
    exact_sum interest_paid_while_studying;
};

plan_figures figures_of(const plan_row& row, double loan_amount);

// A year's figures, exact: its loan (in a study year), its payments (each
// repayment, the last one, and the interest paid while studying), and its
// interest, the balance at its end less the balance before it (0 before the
// first year), less its loan, plus its payments; where the balance at its
// end is not finite, that value (an infinity, or the NaN of an infinite
// balance less an infinite payment).
struct plan_year_figures {
    exact_sum loan;
    exact_sum payment;
    exact_sum interest;
};

plan_year_figures year_figures(const plan_row& row, int year, double loan_amount);

// The same for a period after graduation (index into plan_periods), the
// balance before the first being the graduation debt.
plan_year_figures period_figures(const std::vector<plan_period>& periods, const plan_row& row, std::size_t period);

// What the extras save on a row: the same row without them (without_extras)
// against it. Where the row without them is paid off within the cap, or
// owes nothing, the savings are figures: the repayment periods and the total
// interest, each the row's without the extras less its own (exact). Where it
// is not, it would not be repaid without the extras, and both are 0.
struct extras_saving {
    bool repaid_without = false;
    plan_outcome outcome_without = plan_outcome::nothing_owed;  // how the row without the extras ends
    int periods = 0;
    exact_sum interest;
};

extras_saving saving_of(const plan_row& row, const plan_figures& figures, const plan_row& without,
                        const plan_figures& without_figures);

}  // namespace loan
