// The figures beside a row's schedule of balances: what each year borrowed,
// paid and added in interest, and the totals, each an exact sum of the
// schedule's doubles so that every year and the totals add up exactly.
//   A year's loan: the loan amount in a study year, nothing in a repayment year.
//   A year's payment: the payment amount in a repayment year, the whole of it
//     even where it is more than was owed; nothing in a study year.
//   A year's interest: the balance at its end minus the balance before it
//     (zero before the first year), minus its loan, plus its payment: all the
//     balance gained beyond loans and payments, the roundings included. Where
//     a balance is infinite, that infinity.
//   Borrowed, paid: the sums of the loans and the payments. Interest: the sum
//     of the years' interest, so that borrowed + interest - paid is the last
//     balance, exactly.
#pragma once

#include "exact_sum.hpp"
#include "projection.hpp"

namespace loan {

// For the year at index `year` (0 for the first) of the schedule.
exact_sum year_interest(const row_schedule& schedule, int year, double loan_amount, double payment_amount);

struct schedule_totals {
    exact_sum borrowed;
    exact_sum paid;
    exact_sum interest;
};

schedule_totals total_schedule(const row_schedule& schedule, double loan_amount, double payment_amount);

}  // namespace loan
