// The page's payment plan worked out independently: payments once or twelve
// times a year, interest from the loan, from graduation or from the start of
// repayment, compound or simple or paid while studying, periods of grace, an
// extra with every payment and a one-off payment, every step through the
// exact reference's operations (the monthly rate too: the exact quotient by
// 12, rounded once to 64 bits) and every figure as its decimal text; and
// what the extras save, from the same row worked out without them. Shares no
// code with the program's arithmetic; the program's plan is held to it cell
// by cell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exact_reference.hpp"
#include "extended.hpp"

namespace loan_test {

inline constexpr int plan_last_study_years = 10;
inline constexpr int plan_cap_years = 100;  // repayment stops after plan_cap_years * per_year periods

enum class interest_start { loan, graduation, repayment };

// In study and grace: added to the balance, or accrued apart on the loans
// (P and A, A = rd(A + rd(i * P)), what is owed rd(P + A), A added to P when
// repayment starts).
enum class interest_kind { compound, simple };

struct plan_options {
    int per_year = 1;  // payments a year: 1 or 12
    interest_start interest_from = interest_start::loan;
    int grace = 0;  // periods between graduation and the first payment: 0 to 10 years of them
    int from = 4;   // the first study length shown (1 to 10); the plan shows from .. 10
    interest_kind interest = interest_kind::compound;
    // Each period of study and grace where interest runs pays rd(i * B) on
    // the loans B where B is positive, adding nothing.
    bool pay_interest = false;
    // With each repayment: rd(payment + extra); in period lump_at (from 1)
    // rd(rd(payment + extra) + lump), where the lump is not 0.
    double extra = 0;
    double lump = 0;
    int lump_at = 1;
};

// Whether the options pay more than the payment, and the same options
// without.
bool has_extras(const plan_options& options);
plan_options without_extras(plan_options options);

struct plan_inputs {
    double rate;     // percent a year, zero or positive, finite
    double loan;     // borrowed at the start of every study year
    double payment;  // paid every repayment period
};

enum class plan_outcome { repaid, nothing_owed, never_falls, not_repaid, infinite };

// The name the page's tests use: "repaid", "nothing_owed", ...
const char* plan_outcome_name(plan_outcome outcome);

// The period's rate i, kept in 64 bits: rd64(0.01 * rate), or
// rd64(rd64(0.01 * rate) / 12).
loan::extended reference_plan_rate(int per_year, double rate);

// The period's factor, kept in 64 bits: 1 + rate / 100, or 1 + rate / 1200
// as rd64(rd64(rd64(0.01 * rate) / 12) + 1).
loan::extended reference_plan_factor(int per_year, double rate);

struct repayment_period {
    double with_interest;  // w: the balance with the period's interest, stored
    double balance;        // b = w - payment, stored (the last one may be <= 0)
    double payment;        // what the period paid before the last's only what is owed: q, or q with the lump
};

// A row's stored balances, period by period, and how it ends.
struct plan_course {
    int study_years = 0;
    // Each study year's stored balances, what is owed (under simple interest
    // rd(P + A)): per_year of them (one a period) when interest runs from
    // the loan, else the one after the year's loan.
    std::vector<std::vector<double>> study;
    // The interest each of those periods paid while studying; none where it
    // paid nothing.
    std::vector<std::vector<double>> study_paid;
    double graduation_debt = 0;
    std::vector<double> grace;  // what is owed after each grace period
    // The interest each grace period paid while studying, if it paid.
    std::vector<std::optional<double>> grace_paid;
    double accrued = 0;                       // simple interest's A, added to P where repayment starts
    double repayment_start = 0;               // b0, after the grace
    double regular_payment = 0;               // q = rd(payment + extra)
    double lump_payment = 0;                  // rd(q + lump); q where the lump is 0
    std::vector<repayment_period> repayment;  // each period run, at most the cap
    // The last repayment period left no positive balance: the student paid
    // only its w. (True for some infinite rows too: a payment of +INF.)
    bool paid_off = false;
    plan_outcome outcome = plan_outcome::nothing_owed;
};

plan_course reference_plan_course(const plan_options& options, const plan_inputs& inputs, int study_years);

// A year of the timeline (study years, then the periods after graduation
// per_year to a year, the last year perhaps partial) or a period after
// graduation; the texts are reference_amount_text's. loan is "" outside
// study, payment "" where no repayment period falls (study and grace).
struct plan_year_text {
    int year;
    std::string balance;
    std::string loan;
    std::string payment;
    std::string interest;
};

struct plan_period_text {
    int period;  // 1 = the first period after graduation
    std::string balance;
    std::string payment;
    std::string interest;
};

struct plan_row {
    plan_course course;
    std::string graduation_debt;
    std::string total_borrowed;
    std::string total_paid;
    std::string total_interest;
    std::string still_owed;
    std::optional<std::string> first_interest;       // where b0 is positive and finite
    std::optional<std::string> last_payment;         // where the course is paid off
    std::vector<plan_year_text> years;               // nothing-owed rows: the study years alone
    std::vector<plan_period_text> periods;           // after graduation; none for a nothing-owed row
    std::string repayment_start;                     // b0's text
    std::string interest_paid_while_studying;        // the total, 0.00 where none was paid
    std::optional<std::string> first_interest_paid;  // the first such payment
    std::optional<std::string> first_payment;        // what the first repayment period paid, where one ran
    // All the periods' interest after graduation: the last period's balance
    // less the graduation debt, plus what was paid ("" without periods).
    std::string period_interest;

    // The totals paid and of interest, and the balance still owed, as the
    // exact sums whose texts are above: two rows' difference is exact.
    std::vector<signed_term> paid_terms;
    std::vector<signed_term> interest_terms;
    double still_owed_value = 0;
};

plan_row reference_plan_row(const plan_options& options, const plan_inputs& inputs, int study_years);

// What the extras save: the row without them (reference_plan_row with
// without_extras) against the row with them. Where the row without them is
// paid off or owes nothing, the repayment periods and the total interest
// saved (without less with, exactly); otherwise it is not repaid without
// them.
struct plan_saving {
    bool repaid_without = false;
    plan_outcome outcome_without = plan_outcome::nothing_owed;
    int periods = 0;
    std::string interest;
};

plan_saving reference_plan_saving(const plan_row& with, const plan_row& without);

// The repayment periods of a row repaid within `within_years` years of
// periods, 0 for a row with nothing owed, else -1.
int reference_plan_periods_within(const plan_course& course, int per_year, int within_years);

}  // namespace loan_test
