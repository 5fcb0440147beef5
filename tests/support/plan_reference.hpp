// The page's payment plan worked out independently: payments once or twelve
// times a year, interest from the loan, from graduation or from the start of
// repayment, and periods of grace, every step through the exact reference's
// operations (the monthly rate too: the exact quotient by 12, rounded once to
// 64 bits) and every figure as its decimal text. Shares no code with the
// program's arithmetic; the program's plan is held to it cell by cell.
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

struct plan_options {
    int per_year = 1;  // payments a year: 1 or 12
    interest_start interest_from = interest_start::loan;
    int grace = 0;  // periods between graduation and the first payment: 0 to 10 years of them
    int from = 4;   // the first study length shown (1 to 10); the plan shows from .. 10
};

struct plan_inputs {
    double rate;     // percent a year, zero or positive, finite
    double loan;     // borrowed at the start of every study year
    double payment;  // paid every repayment period
};

enum class plan_outcome { repaid, nothing_owed, never_falls, not_repaid, infinite };

// The name the page's tests use: "repaid", "nothing_owed", ...
const char* plan_outcome_name(plan_outcome outcome);

// The period's factor, kept in 64 bits: 1 + rate / 100, or 1 + rate / 1200
// as rd64(rd64(rd64(0.01 * rate) / 12) + 1).
loan::extended reference_plan_factor(int per_year, double rate);

struct repayment_period {
    double with_interest;  // w: the balance with the period's interest, stored
    double balance;        // b = w - payment, stored (the last one may be <= 0)
};

// A row's stored balances, period by period, and how it ends.
struct plan_course {
    int study_years = 0;
    // Each study year's stored balances: per_year of them (one a period)
    // when interest runs from the loan, else the one after the year's loan.
    std::vector<std::vector<double>> study;
    double graduation_debt = 0;
    std::vector<double> grace;                // the balance after each grace period
    double repayment_start = 0;               // b0, after the grace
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
    std::optional<std::string> first_interest;  // where b0 is positive and finite
    std::optional<std::string> last_payment;    // where the course is paid off
    std::vector<plan_year_text> years;          // nothing-owed rows: the study years alone
    std::vector<plan_period_text> periods;      // after graduation; none for a nothing-owed row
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

// The repayment periods of a row repaid within `within_years` years of
// periods, 0 for a row with nothing owed, else -1.
int reference_plan_periods_within(const plan_course& course, int per_year, int within_years);

}  // namespace loan_test
