/*
 * Runs the loops of projection_algorithm.hpp with one of two arithmetics. The inputs first become
 * integer terms, and the fused terms are derived from those. Where the fused path is not asked for
 * or its terms are not usable, the same loops run on the integer year functions. The schedule
 * takes the integer path throughout, since it records the balance between a year's interest and
 * its payment.
 */
#include "projection.hpp"

#include <cassert>
#include <cstddef>
#include <optional>

#include "contract.hpp"
#include "fused_arithmetic.hpp"
#include "integer_path.hpp"
#include "projection_testing.hpp"

namespace loan {

namespace {

using testing::arithmetic_path;

// The fused path's terms where it is asked for and usable; otherwise nothing,
// and the integer path runs.
std::optional<fused_terms> fused_terms_for(arithmetic_path path, const integer_terms& terms)
{
    if (path != arithmetic_path::fused) return std::nullopt;
    return usable_fused_terms(terms);
}

projection_rows table_by(arithmetic_path path, const integer_terms& terms)
{
    if (const std::optional<fused_terms> fused = fused_terms_for(path, terms)) return fused_table(*fused);
    return table_of([&terms](double debt) { return integer_borrowing_year(terms, debt); },
                    [&terms](double debt) { return integer_repayment_year(terms, debt); });
}

// A year never lowers the debt's order only while the factor is at least
// zero, which the early end of the repayment loops relies on.
void check_rate(double interest_rate)
{
    // Negative zero passes, while a NaN fails, as it compares false.
    assert(interest_rate >= 0);
    // Keeps the parameter used where NDEBUG removes the assert.
    static_cast<void>(interest_rate);
}

}  // namespace

projection_rows project_table(double interest_rate, double loan_amount, double payment_amount)
{
    check_rate(interest_rate);
    return table_by(arithmetic_path::fused, integer_terms_of(interest_rate, loan_amount, payment_amount));
}

namespace testing {

row_schedule project_schedule(double interest_rate, double loan_amount, double payment_amount, int study_years)
{
    check_rate(interest_rate);
    // The schedule's years then fit its storage.
    LOAN_CHECK_BOUND(study_years >= 0 && study_years <= last_study_years);
    const integer_terms terms = integer_terms_of(interest_rate, loan_amount, payment_amount);
    // The count of years starts at 0 and doubles as the index of the next free entry.
    row_schedule schedule{study_years, 0, {}};
    const auto record = [&schedule](double with_interest, double balance) {
        schedule.by_year[static_cast<std::size_t>(schedule.years++)] = {with_interest, balance};
    };
    // No payment falls in a study year, so both fields of its entry get the closing debt.
    const double graduation_debt =
        run_study_years([&terms](double debt) { return integer_borrowing_year(terms, debt); }, study_years,
                        [&record](int /*year*/, double debt) { record(debt, debt); });
    // The early end would return the cap without running, and so recording, the years left. With 4
    // study years and a debt that never falls, the schedule holds 4 + 100 = 104 entries.
    count_repayment_periods(
        [&terms, &record](double debt) {
            const double with_interest = integer_interest_period(terms, debt);
            const double balance = integer_payment(terms, with_interest);
            record(with_interest, balance);
            return balance;
        },
        graduation_debt, repayment_end::after_every_year);
    return schedule;
}

projection_rows project_table_by(arithmetic_path path, double interest_rate, double loan_amount, double payment_amount)
{
    return table_by(path, integer_terms_of(interest_rate, loan_amount, payment_amount));
}

int payment_years_by(arithmetic_path path, double interest_rate, double debt, double payment_amount, repayment_end end)
{
    // The debt is given and no study year runs here, so the loan is passed as zero.
    const integer_terms terms = integer_terms_of(interest_rate, 0.0, payment_amount);
    if (const std::optional<fused_terms> fused = fused_terms_for(path, terms)) {
        return fused_payment_years(*fused, debt, end);
    }
    return count_repayment_periods([&terms](double d) { return integer_repayment_year(terms, d); }, debt, end);
}

}  // namespace testing

}  // namespace loan
