// The projection's algorithm apart from its arithmetic: the study years, then
// the repayment years of each row, given functions that compute one year on
// doubles. Every arithmetic the program has (and the benchmarks' x87 peer) runs
// through these loops, so they differ only in how a year is computed. The year
// functions must be non-decreasing in the debt (see count_repayment_periods).
#pragma once

#include <array>
#include <cstddef>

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

enum class repayment_end {
    // Stops at the first year that proves the cap will be reached.
    when_cap_is_certain,
    // Runs every year until the debt is no longer positive or the cap.
    after_every_year,
};

// The repayment periods of one row (the table's years, or a payment plan's
// months or years): while the debt is positive and fewer than `cap` periods
// (the table's max_payment_years) have run, `period` turns a period's opening
// debt into its closing debt. Returns the periods run, or the cap.
//
// Why a period that leaves a positive debt no lower than it found it proves
// the cap: a period is non-decreasing in the debt (the product with a factor
// of at least zero, the subtraction of a fixed payment, and every rounding to
// 64 bits and to a double each keep the order of their arguments). So from
// d1 = period(d0) >= d0 > 0 follows d2 = period(d1) >= period(d0) = d1, and by
// induction every later debt is at least d0, positive: the loop would run to
// the cap. An infinite debt stays infinite, which the same test catches; a
// NaN compares false and ends the loop as the full loop would.
template <typename repayment_period>
int count_repayment_periods(repayment_period&& period, double debt,
                            repayment_end end = repayment_end::when_cap_is_certain, int cap = max_payment_years)
{
    int periods = 0;
    while (debt > 0 && periods < cap) {
        const double closing = period(debt);
        ++periods;
        if (end == repayment_end::when_cap_is_certain && closing >= debt) return cap;
        debt = closing;
    }
    return periods;
}

// The study years of one row from nothing owed: `year` turns a year's opening
// debt into its closing debt, and each_year(year_number, closing_debt) sees
// every year. Returns the graduation debt.
template <typename borrowing_year, typename year_observer>
double run_study_years(borrowing_year&& year, int study_years, year_observer&& each_year)
{
    double debt = +0.0;
    for (int i = 1; i <= study_years; ++i) {
        debt = year(debt);
        each_year(i, debt);
    }
    return debt;
}

// The rows for 4 to 10 years of study. The debt after i study years is the
// same in every row, so the study years run once, each row taking the debt up
// where its study ends.
template <typename borrowing_year, typename repayment_year>
projection_rows table_of(borrowing_year&& borrow, repayment_year&& repay)
{
    projection_rows rows{};
    run_study_years(borrow, last_study_years, [&rows, &repay](int study_years, double debt) {
        if (study_years < first_study_years) return;
        rows[static_cast<std::size_t>(study_years - first_study_years)] = {study_years, debt,
                                                                           count_repayment_periods(repay, debt)};
    });
    return rows;
}

}  // namespace loan
