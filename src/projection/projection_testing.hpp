// Entry points for the tests and the benchmarks, which hold the arithmetic
// paths against each other and against independent references, one step or
// one loop at a time: the table by either path, the fused path's steps, a
// row's schedule year by year, and the payment that repays the table's rows
// within N years, with what its search costs. The program itself calls none
// of them.
#pragma once

#include <array>
#include <cstddef>

#include "contract.hpp"
#include "fused_arithmetic.hpp"
#include "integer_path.hpp"
#include "payment_plan.hpp"
#include "payment_solver.hpp"
#include "projection_algorithm.hpp"

namespace loan::testing {

enum class arithmetic_path { integer, fused };

// project_table by the path given; where this machine has no fused path the
// fused one is the integer path again.
projection_rows project_table_by(arithmetic_path path, double interest_rate, double loan_amount, double payment_amount);

// The repayment years of a row from its graduation debt, by the path given.
int payment_years_by(arithmetic_path path, double interest_rate, double debt, double payment_amount, repayment_end end);

// Single steps of the fused path, each with its fallback to the integer path,
// and the fused repayment loop. Where the build has no fused path they run
// the integer path.
double fused_interest(const fused_terms& terms, double debt);  // the factor times debt, stored
double fused_payment(const fused_terms& terms, double debt);   // debt - the payment, stored
double fused_borrowing_year(const fused_terms& terms, double debt);
double fused_repayment_year(const fused_terms& terms, double debt);
int fused_payment_years(const fused_terms& terms, double debt, repayment_end end);

// Whether the fused path settles a year by itself, without the integer path;
// false where the build has no fused path.
bool fused_borrowing_year_decided(const fused_terms& terms, double debt);
bool fused_repayment_year_decided(const fused_terms& terms, double debt);

// One row of the table year by year, the study years, then the repayment
// years until the debt is no longer positive or the cap is reached, with the
// same bits as the table's row: the tests hold it to the exact reference's
// schedule, and the page's plan to it where the plan is the console's.
inline constexpr int max_schedule_years = last_study_years + max_payment_years;

struct schedule_year {
    // The balance with the year's interest: in a study year after the year's
    // loan and its interest, so the same as balance; in a repayment year
    // before the payment.
    double with_interest;
    // The balance at the end of the year.
    double balance;
};

struct row_schedule {
    int study_years;
    int years;  // study_years + the row's payment_years
    std::array<schedule_year, max_schedule_years> by_year;
};

// The balance at the end of year `year` (0 for the first year), one of the
// schedule's years.
inline double balance_at(const row_schedule& schedule, int year)
{
    LOAN_CHECK_BOUND(year >= 0 && year < schedule.years);
    return schedule.by_year[static_cast<std::size_t>(year)].balance;
}

row_schedule project_schedule(double interest_rate, double loan_amount, double payment_amount, int study_years);

// The payment that repays the table's rows within `years` years (the
// console's model: one payment a year, interest from the first loan), for a
// rate of zero or more, a finite loan and 1 to max_payment_years years:
// every row of the table, or the row of `study_years` (4 to 10), on the
// fastest path. The page's plan searches its own rows
// (plan_payment_to_repay_within), and the tests hold the two alike.
using payments_within = std::array<payment_within, table_rows>;

payments_within payments_to_repay_within(double interest_rate, double loan_amount, int years);
payment_within payment_to_repay_within(double interest_rate, double loan_amount, int study_years, int years);

// payment_to_repay_within with every year on the integer path, the way a
// build without fused multiply-add goes (the WebAssembly page), counting what
// the search did.
struct payment_search_cost {
    int payments_tried = 0;
    int years_run = 0;  // for a plan, its periods
};

payment_within payment_on_integer_path(double interest_rate, double loan_amount, int study_years, int years,
                                       payment_search_cost& cost);

// plan_payment_to_repay_within the same way.
payment_within plan_payment_on_integer_path(double interest_rate, const payment_plan& plan, double repayment_start,
                                            int years, payment_search_cost& cost);

}  // namespace loan::testing
