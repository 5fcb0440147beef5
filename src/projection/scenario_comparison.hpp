// Two scenarios side by side, row by row: every row's figures at once (the
// table's row and its schedule's totals), and the exact differences between
// the rows of two scenarios, the first less the second. A difference of
// amounts is an exact sum like the totals, rounded only when written to
// cents; infinities and NaN come out as the IEEE subtraction of the figures
// would give them. Leaves out text, and what the page makes of a row at the
// 100-year cap, which the year count alone cannot tell from one repaid in
// exactly 100 years.
#pragma once

#include <array>

#include "exact_sum.hpp"
#include "projection.hpp"
#include "projection_algorithm.hpp"
#include "schedule_figures.hpp"

namespace loan {

struct row_figures {
    int study_years;
    double graduation_debt;
    int payment_years;
    schedule_totals totals;  // borrowed, paid and interest of the row's schedule
};

using scenario_figures = std::array<row_figures, table_rows>;

// A row's figures from its schedule.
row_figures figures_of(const row_schedule& schedule, double loan_amount, double payment_amount);

// For a rate of zero or more, as project_table.
scenario_figures figures_of_rows(double interest_rate, double loan_amount, double payment_amount);

struct row_difference {
    int payment_years;
    exact_sum graduation_debt;
    exact_sum borrowed;
    exact_sum paid;
    exact_sum interest;
};

row_difference difference_of(const row_figures& first, const row_figures& second);

}  // namespace loan
