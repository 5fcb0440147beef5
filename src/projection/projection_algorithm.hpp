// The projection's algorithm apart from its arithmetic: the study years, then
// the repayment years of each row, given functions that compute one year on
// doubles. Every arithmetic the program has (and the benchmarks' x87 peer) runs
// through these loops, so they differ only in how a year is computed. The year
// functions must be non-decreasing in the debt (see count_payment_years).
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

// The repayment years of one row: while the debt is positive and fewer than
// `cap` years (the table's max_payment_years) have run, `year` turns a year's
// opening debt into its closing debt. Returns the years run, or the cap.
//
// Why a year that leaves a positive debt no lower than it found it proves the
// cap: a year is non-decreasing in the debt (the product with a factor of at
// least zero, the subtraction of a fixed payment, and every rounding to 64 bits
// and to a double each keep the order of their arguments). So from d1 = year(d0)
// >= d0 > 0 follows d2 = year(d1) >= year(d0) = d1, and by induction every later
// debt is at least d0, positive: the loop would run to the cap. An infinite
// debt stays infinite, which the same test catches; a NaN compares false and
// ends the loop as the full loop would.
template <typename repayment_year>
int count_payment_years(repayment_year&& year, double debt, repayment_end end = repayment_end::when_cap_is_certain,
                        int cap = max_payment_years)
{
    int payment_years = 0;
    while (debt > 0 && payment_years < cap) {
        const double closing = year(debt);
        ++payment_years;
        if (end == repayment_end::when_cap_is_certain && closing >= debt) return cap;
        debt = closing;
    }
    return payment_years;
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
                                                                           count_payment_years(repay, debt)};
    });
    return rows;
}

}  // namespace loan
