// The debt projection: what is owed at graduation and how many whole repayment
// years bring the debt to zero or below, capped at max_payment_years. Pure
// computation on doubles; every operation is done with a 64-bit significand and
// each assignment rounds to double, the same bits on every platform. Inputs are
// not validated beyond the rate's sign: infinities carry through, nothing is
// reported.
#pragma once

#include <array>

#include "contract.hpp"
#include "projection_algorithm.hpp"

namespace loan {

// The rows for 4 to 10 years of study, on the fastest arithmetic this machine
// has. The rate is zero or positive (negative zero included).
projection_rows project_table(double interest_rate, double loan_amount, double payment_amount);

// One row year by year, for showing its schedule: the study years, then the
// repayment years until the debt is no longer positive or the cap is reached,
// with the same bits as the table's row.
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

}  // namespace loan
