// The payment that repays a row of the page's payment plan within a given
// number of years: the smallest payment in whole cents with which the
// balance where repayment starts is no longer positive after at most that
// many years of repayment periods, the periods counted as the plan's row
// counts them, with its bits. From 2^46 on, where consecutive doubles lie
// more than a cent apart, the smallest double that does it. The search rests
// on one invariant: the periods a payment takes never rise as the payment
// rises (argued in payment_solver.cpp). The same search on the console's
// table, for the tests and benchmarks, is in projection_testing.hpp. Leaves
// out the schedule and the totals with that payment, and all text.
#pragma once

#include <cstdint>
#include <limits>

#include "double_format.hpp"
#include "payment_plan.hpp"

namespace loan {

enum class payment_outcome {
    // `payment` repays within the years asked, in `periods` periods.
    payment,
    // The graduation debt (for a plan, the balance where repayment starts)
    // is not positive: the repayment never starts, and any payment, none
    // included, is done in 0 years.
    nothing_owed,
    // That debt, or its first year's (or period's) interest, is infinite: no
    // finite payment brings it down. Where both are finite, some finite
    // payment always does it (the first year's interest itself), so this is
    // also the one case of a payment that would lie beyond the double range.
    no_payment,
    // A plan's extra and one-off payment repay within the years asked with
    // no payment at all: `payment` is 0, in `periods` periods.
    extras_alone,
};

struct payment_within {
    payment_outcome outcome;
    double payment;  // 0 unless the outcome is payment (0 too for extras_alone)
    // The repayment periods with that payment: the table's years, 1 to the
    // years asked; for a plan, the row's count of periods; 0 unless a
    // payment (or extras_alone).
    int periods;
};

// For a row of the payment plan whose repayment starts at `repayment_start`
// (plan_row's, after the study years and the grace, which the payment does
// not change): the smallest payment with which it is repaid within `years`
// years of periods, years * per_year of them, each period paying it with
// the plan's extra (rd(payment + extra)) and the one-off payment in its
// period as the row does; its periods are then 1 to years * per_year. For
// a rate of zero or more, a valid plan and 1 to max_payment_years years.
payment_within plan_payment_to_repay_within(double interest_rate, const payment_plan& plan, double repayment_start,
                                            int years);

// The ladder the search climbs: rank k below cent_ranks is the double nearest
// k cents (the value of the text k/100 as the program reads it); from
// cent_ranks on, every double from 2^46 up in order. Rank 0 is a payment of
// nothing; the ladder rises strictly and ends at the largest double.
using payment_rank = std::uint64_t;
inline constexpr double cent_payment_limit = 0x1p46;
inline constexpr payment_rank cent_ranks = 7'036'874'417'766'400;  // 2^46 in cents
inline constexpr payment_rank last_payment_rank =
    cent_ranks +
    (double_format::bits_of(std::numeric_limits<double>::max()) - double_format::bits_of(cent_payment_limit));

double payment_at(payment_rank rank);
// The lowest rank whose payment is at least `amount`, for a finite amount of
// zero or more.
payment_rank rank_at_least(double amount);

// The lowest rank in (failing, repaying] at which repays(rank) holds, for a
// test that is false up to some rank and true from there on, false at
// `failing` and true at `repaying`. Steps out from `guess` (or the nearer end
// of the bracket, when the guess lies outside it) one rank, then four times
// further each time, until the answer is bracketed, then halves the bracket:
// at most two tests when the guess is the answer or just below it, never more
// than twice the bracket's bits and two.
template <typename repayment_test>
payment_rank smallest_repaying_rank(payment_rank failing, payment_rank repaying, payment_rank guess,
                                    repayment_test&& repays)
{
    bool upwards = guess <= failing;
    if (failing < guess && guess < repaying) {
        upwards = !repays(guess);
        (upwards ? failing : repaying) = guess;
    }
    for (payment_rank step = 1; step < repaying - failing; step *= 4) {
        const payment_rank next = upwards ? failing + step : repaying - step;
        const bool repaid = repays(next);
        (repaid ? repaying : failing) = next;
        if (repaid == upwards || step > (repaying - failing) / 4) break;
    }
    while (repaying - failing > 1) {
        const payment_rank middle = failing + (repaying - failing) / 2;
        (repays(middle) ? repaying : failing) = middle;
    }
    return repaying;
}

}  // namespace loan
