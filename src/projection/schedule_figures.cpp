#include "schedule_figures.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>

namespace loan {

exact_sum year_interest(const row_schedule& schedule, int year, double loan_amount, double payment_amount)
{
    exact_sum interest;
    const double balance = balance_at(schedule, year);
    add(interest, balance);
    // Once the balance is infinite the difference would be meaningless (an
    // infinity less itself); the year's interest is that infinity.
    if (!std::isfinite(balance)) return interest;
    if (year > 0) subtract(interest, balance_at(schedule, year - 1));
    if (year < schedule.study_years) {
        subtract(interest, loan_amount);
    } else {
        add(interest, payment_amount);
    }
    return interest;
}

schedule_totals total_schedule(const row_schedule& schedule, double loan_amount, double payment_amount)
{
    assert(schedule.years >= schedule.study_years);
    schedule_totals totals;
    // The sum of the years' interest telescopes to the last balance less
    // every loan plus every payment.
    add(totals.interest, schedule.years > 0 ? balance_at(schedule, schedule.years - 1) : 0.0);
    for (int year = 0; year < schedule.study_years; ++year) {
        add(totals.borrowed, loan_amount);
        subtract(totals.interest, loan_amount);
    }
    for (int year = schedule.study_years; year < schedule.years; ++year) {
        add(totals.paid, payment_amount);
        add(totals.interest, payment_amount);
    }
    return totals;
}

}  // namespace loan
