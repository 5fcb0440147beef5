/*
 * Takes each row's figures from a schedule projected for its length of study, and subtracts the
 * rows of two scenarios figure by figure, keeping amounts as exact sums throughout.
 */
#include "scenario_comparison.hpp"

#include <cstddef>

namespace loan {

namespace {

exact_sum difference_of(const exact_sum& first, const exact_sum& second)
{
    exact_sum difference = first;
    subtract(difference, second);
    return difference;
}

}  // namespace

row_figures figures_of(const row_schedule& schedule, double loan_amount, double payment_amount)
{
    const int study_years = schedule.study_years;
    // The graduation debt is the closing balance of the last study year, index 3 for 4 years, so
    // the schedule must hold at least one study year.
    return {study_years, balance_at(schedule, study_years - 1), schedule.years - study_years,
            total_schedule(schedule, loan_amount, payment_amount)};
}

scenario_figures figures_of_rows(double interest_rate, double loan_amount, double payment_amount)
{
    scenario_figures figures{};
    for (int study_years = first_study_years; study_years <= last_study_years; ++study_years) {
        // The schedule runs the table's years with the same bits.
        figures[static_cast<std::size_t>(study_years - first_study_years)] = figures_of(
            project_schedule(interest_rate, loan_amount, payment_amount, study_years), loan_amount, payment_amount);
    }
    return figures;
}

row_difference difference_of(const row_figures& first, const row_figures& second)
{
    // Subtracting inside an exact sum avoids the rounding of a plain double subtraction. The study
    // years of the two rows are neither compared nor returned, so pairing like rows is up to the
    // caller.
    exact_sum graduation_debt;
    add(graduation_debt, first.graduation_debt);
    subtract(graduation_debt, second.graduation_debt);
    return {first.payment_years - second.payment_years, graduation_debt,
            difference_of(first.totals.borrowed, second.totals.borrowed),
            difference_of(first.totals.paid, second.totals.paid),
            difference_of(first.totals.interest, second.totals.interest)};
}

}  // namespace loan
