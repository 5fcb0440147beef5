// Every row's figures at once and the differences between two scenarios,
// held against the exact reference: its rows, and its own schedules' figures
// summed in decimal digits, the second scenario's terms subtracted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "reference_figures.hpp"
#include "scenario_comparison.hpp"
#include "test_scale.hpp"

namespace {

using loan_test::bits_of;
using loan_test::difference_terms;
using loan_test::reference_amount_text;

struct scenario {
    double rate;
    double loan;
    double payment;
};

std::string text(const loan::exact_sum& sum) { return std::string(loan::amount_text(sum).view()); }

std::string describe(const scenario& s)
{
    char buffer[120];
    std::snprintf(buffer, sizeof buffer, "(%a, %a, %a)", s.rate, s.loan, s.payment);
    return buffer;
}

struct reference_row {
    loan::projection_row row;
    loan_test::reference_figure_terms terms;
};

reference_row reference_of(const scenario& s, int study_years)
{
    const std::vector<loan_test::reference_year> years =
        loan_test::reference_schedule(s.rate, s.loan, s.payment, study_years);
    return {loan_test::reference_project_row(s.rate, s.loan, s.payment, study_years),
            loan_test::reference_figures(years, study_years, s.loan, s.payment)};
}

// Both scenarios' rows and their differences, row by row.
void expect_comparison(const scenario& a, const scenario& b)
{
    const loan::scenario_figures first = loan::figures_of_rows(a.rate, a.loan, a.payment);
    const loan::scenario_figures second = loan::figures_of_rows(b.rate, b.loan, b.payment);
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        const auto index = static_cast<std::size_t>(study_years - loan::first_study_years);
        const std::string where = describe(a) + " less " + describe(b) + " row " + std::to_string(study_years);
        const reference_row ra = reference_of(a, study_years);
        const reference_row rb = reference_of(b, study_years);
        for (const auto& [mine, reference] : {std::pair{first[index], ra}, std::pair{second[index], rb}}) {
            ASSERT_EQ(mine.study_years, study_years) << where;
            ASSERT_EQ(bits_of(mine.graduation_debt), bits_of(reference.row.graduation_debt)) << where;
            ASSERT_EQ(mine.payment_years, reference.row.payment_years) << where;
            ASSERT_EQ(text(mine.totals.borrowed), reference_amount_text(reference.terms.borrowed)) << where;
            ASSERT_EQ(text(mine.totals.paid), reference_amount_text(reference.terms.paid)) << where;
            ASSERT_EQ(text(mine.totals.interest), reference_amount_text(reference.terms.interest)) << where;
        }
        const loan::row_difference difference = loan::difference_of(first[index], second[index]);
        EXPECT_EQ(difference.payment_years, ra.row.payment_years - rb.row.payment_years) << where;
        EXPECT_EQ(text(difference.graduation_debt),
                  reference_amount_text({{false, ra.row.graduation_debt}, {true, rb.row.graduation_debt}}))
            << where;
        EXPECT_EQ(text(difference.borrowed),
                  reference_amount_text(difference_terms(ra.terms.borrowed, rb.terms.borrowed)))
            << where;
        EXPECT_EQ(text(difference.paid), reference_amount_text(difference_terms(ra.terms.paid, rb.terms.paid)))
            << where;
        EXPECT_EQ(text(difference.interest),
                  reference_amount_text(difference_terms(ra.terms.interest, rb.terms.interest)))
            << where;
    }
}

TEST(scenario_comparison, worked_example)
{
    // 5 %, 1000 a year for 4 years: paying 500 takes 13 years, 6500 in all
    // with 2177.26 of interest; paying 600 takes 10 years, the last leaving
    // -174.96: 6000 in all, 1825.04 of interest.
    const loan::scenario_figures slow = loan::figures_of_rows(5, 1000, 500);
    const loan::scenario_figures fast = loan::figures_of_rows(5, 1000, 600);
    EXPECT_EQ(text(slow[0].totals.paid), "6500.00");
    EXPECT_EQ(text(slow[0].totals.interest), "2177.26");
    EXPECT_EQ(fast[0].payment_years, 10);
    EXPECT_EQ(text(fast[0].totals.interest), "1825.04");
    const loan::row_difference difference = loan::difference_of(slow[0], fast[0]);
    EXPECT_EQ(difference.payment_years, 3);
    EXPECT_EQ(text(difference.graduation_debt), "0.00");
    EXPECT_EQ(text(difference.borrowed), "0.00");
    EXPECT_EQ(text(difference.paid), "500.00");
    EXPECT_EQ(text(difference.interest), "352.22");
}

TEST(scenario_comparison, pairs_by_the_exact_reference)
{
    const double big = 1e308;
    struct row {
        scenario a;
        scenario b;
    };
    const row rows[] = {
        // A larger payment, a higher rate, a smaller loan.
        {{5, 1000, 500}, {5, 1000, 600}},
        {{6.8, 5000, 3000}, {5, 5000, 3000}},
        {{4.5, 20000, 4000}, {4.5, 18000.5, 4000}},
        // The same scenario: every difference is nothing.
        {{6.8, 5000, 3000}, {6.8, 5000, 3000}},
        {{0, 1000, 1000}, {-0.0, 1000, 1000}},
        // Rows at the cap against rows repaid, and a payment that only just
        // fails to cover the interest.
        {{10, 1000, 100}, {10, 1000, 2000}},
        {{10, 1000, 510.51}, {10, 1000, 510.52}},
        // Nothing owed, and credits.
        {{3, 0, 100}, {3, -1000, 100}},
        {{3, -250.5, 100}, {0, 0, 0}},
        // Large amounts, and figures beyond the double range: an infinite
        // debt against a finite one gives infinities; against another, NaN.
        {{5, 1e19, 1e18}, {5, 1e19, 1.5e18}},
        {{5, big, 100}, {5, 1000, 500}},
        {{5, big, 100}, {5, big, 200}},
        {{5, -big, 100}, {5, big, 100}},
        {{5, 1000, -big}, {5, 1000, 500}},
        {{100000, 1000, 100}, {5, 1e304, 500}},
    };
    for (const row& r : rows) expect_comparison(r.a, r.b);
}

TEST(scenario_comparison, random_pairs)
{
    std::mt19937_64 random(65);
    std::uniform_real_distribution<double> rate(0.0, 20.0);
    std::uniform_real_distribution<double> amount(-1000.0, 60000.0);
    for (long i = 0; i < loan_test::scaled_count(20); ++i) {
        const scenario a{std::round(rate(random) * 100) / 100, std::round(amount(random) * 100) / 100,
                         std::round(amount(random) * 10) / 100};
        // Often one figure changed, as a page's comparison would.
        scenario b{rate(random), amount(random), amount(random) / 10};
        if (i % 3 == 0) b = {a.rate, a.loan, std::round(amount(random) * 10) / 100};
        if (i % 3 == 1) b = {std::round(rate(random) * 100) / 100, a.loan, a.payment};
        expect_comparison(a, b);
    }
}

}  // namespace
