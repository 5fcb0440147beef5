// The figures beside a schedule: each year's interest and the totals, held
// against their definitions worked out on the exact reference's own schedule
// in decimal digits (reference_figures.hpp).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "exact_reference.hpp"
#include "projection.hpp"
#include "reference_figures.hpp"
#include "schedule_figures.hpp"
#include "test_scale.hpp"

namespace {

// The rate is in percent, so 5 means 5 % a year. The braced rows in the tests below fill the
// fields in this order.
struct scenario {
    double rate;
    double loan;
    double payment;
};

// Figures are compared as printed text, so the rounding to cents is tested along with the sum. The
// copy into a string is made while the temporary that gave the view still exists.
std::string text(const loan::exact_sum& sum) { return std::string(loan::amount_text(sum).view()); }

// Each figure by its definition, from the reference schedule.
void expect_figures_by_definition(const scenario& s, int study_years)
{
    const std::vector<loan_test::reference_year> years =
        loan_test::reference_schedule(s.rate, s.loan, s.payment, study_years);
    const loan::row_schedule schedule = loan::project_schedule(s.rate, s.loan, s.payment, study_years);
    const std::string where = std::to_string(s.rate) + " " + std::to_string(s.loan) + " " + std::to_string(s.payment) +
                              " " + std::to_string(study_years);
    // Checked first because the loop below uses the schedule's length to index the reference's
    // terms. A failed ASSERT leaves only this helper, and the caller's loops go on to the next
    // case.
    ASSERT_EQ(schedule.years, static_cast<int>(years.size())) << where;

    const loan_test::reference_figure_terms terms = loan_test::reference_figures(years, study_years, s.loan, s.payment);
    for (int k = 0; k < schedule.years; ++k) {
        ASSERT_EQ(text(loan::year_interest(schedule, k, s.loan, s.payment)),
                  loan_test::reference_amount_text(terms.year_interest[static_cast<std::size_t>(k)]))
            << where << " year " << k + 1;
    }
    const loan::schedule_totals totals = loan::total_schedule(schedule, s.loan, s.payment);
    ASSERT_EQ(text(totals.borrowed), loan_test::reference_amount_text(terms.borrowed)) << where;
    ASSERT_EQ(text(totals.paid), loan_test::reference_amount_text(terms.paid)) << where;
    // The interest is the sum of the years' interest, term by term.
    ASSERT_EQ(text(totals.interest), loan_test::reference_amount_text(terms.interest)) << where;
}

TEST(schedule_figures, worked_example)
{
    // 5 %, 1000, 500, 4 study years: 13 payments; the last leaves
    // -322.73873819862297, so the interest is 6500 - 4000 - 322.738... .
    const loan::row_schedule schedule = loan::project_schedule(5, 1000, 500, 4);
    ASSERT_EQ(schedule.years, 17);
    // Year 1 charges 5 % on 1000, or 50.00; year 2 on 1050 + 1000, or 102.50. The fifth entry is
    // the first payment year: no new loan is added, so it is 5 % of the graduation debt 4525.63,
    // or 226.28.
    const std::vector<std::string> interest = {"50.00", "102.50", "157.62", "215.51", "226.28"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(text(loan::year_interest(schedule, k, 1000, 500)), interest[k]) << k;
    EXPECT_EQ(text(loan::year_interest(schedule, 16, 1000, 500)), "8.44");
    const loan::schedule_totals totals = loan::total_schedule(schedule, 1000, 500);
    EXPECT_EQ(text(totals.borrowed), "4000.00");
    EXPECT_EQ(text(totals.paid), "6500.00");
    EXPECT_EQ(text(totals.interest), "2177.26");
}

TEST(schedule_figures, edges)
{
    // At 10 %, four loans of 1000 grow to 5105.10, whose yearly interest is 510.51, so that
    // payment leaves the debt almost still. A loan of 1e308 at 5 % passes the double range in the
    // second year, as 2.05e308 times 1.05 does not fit.
    const scenario edges[] = {
        {5, 1000, 500},  {0, 1000, 1000},     {-0.0, 1000, 1000},  {10, 1000, 100},  {10, 1000, 510.51},
        {3, 0, 100},     {3, -250.5, 100},    {5, 1e308, 100},     {5, -1e308, 100}, {5, 1000, -1e308},
        {5, 1e304, 500}, {100000, 1000, 100}, {50, 0.3, 5.484375}, {100, 100, 6000}, {5, 1e19, 1e18},
        {0, 0, 0},       {6.8, 5000, 3000},
    };
    for (const scenario& s : edges) {
        for (int years = loan::first_study_years; years <= loan::last_study_years; ++years) {
            expect_figures_by_definition(s, years);
        }
    }
}

TEST(schedule_figures, random_scenarios)
{
    std::mt19937_64 random(63);
    std::uniform_real_distribution<double> rate(0.0, 20.0);
    std::uniform_real_distribution<double> amount(-1000.0, 60000.0);
    const long count = loan_test::scaled_count(60);
    for (long i = 0; i < count; ++i) {
        // Rate, loan and payment are rounded to two decimals. The payment is a tenth of its draw:
        // 12345.678 becomes 123457 / 100 = 1234.57. Draws from -1000 up also give negative loans
        // and payments.
        scenario s{std::round(rate(random) * 100) / 100, std::round(amount(random) * 100) / 100,
                   std::round(amount(random) * 10) / 100};
        // Odd rounds replace the rounded scenario with fresh unrounded draws, whose doubles use
        // their low bits too.
        if (i % 2 == 1) s = {rate(random), amount(random), amount(random) / 10};
        for (int years = loan::first_study_years; years <= loan::last_study_years; ++years) {
            expect_figures_by_definition(s, years);
        }
    }
}

}  // namespace
