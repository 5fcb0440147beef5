// The debt projection: what is owed at graduation and how many whole repayment
// years bring the debt to zero or below, capped at max_payment_years. Pure
// computation on doubles; every operation is done in the 64-bit-significand
// extended type and each assignment rounds to double. Inputs are not
// validated: infinities carry through, nothing is reported.
#pragma once

#include <array>

#include "extended.hpp"

namespace loan {

inline constexpr int max_payment_years = 100;
inline constexpr int first_study_years = 4;
inline constexpr int last_study_years = 10;
inline constexpr int table_rows = last_study_years - first_study_years + 1;

struct projection_row {
    int study_years;
    double graduation_debt;
    int payment_years;
};

using projection_rows = std::array<projection_row, table_rows>;

// 1 + 0.01 * interest_rate, both steps rounded to 64 bits; 0.01 is the double
// nearest one hundredth, not the extended value nearest it.
extended yearly_factor(double interest_rate);

projection_row project_row(double interest_rate, double loan_amount, double payment_amount, int study_years);

// The rows for 4 to 10 years of study; the same bits as project_row for each.
// The repayment loops take the fastest path of the arithmetic this machine has.
projection_rows project_table(double interest_rate, double loan_amount, double payment_amount);

// The two ways the repayment loops can compute, with the same bits: the
// integer arithmetic of the extended type, and the fused multiply-add path
// (where it is not available, the fused path is the integer one again).
enum class arithmetic_path { integer, fused };

// project_table by the path given, for tests and benchmarks that compare them.
projection_rows project_table_by(arithmetic_path path, double interest_rate, double loan_amount, double payment_amount);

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

row_schedule project_schedule(double interest_rate, double loan_amount, double payment_amount, int study_years);

}  // namespace loan
