// Projection rows compared bit for bit with independently computed values: each
// expected debt is written as the shortest decimal that identifies its double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "integer_path.hpp"
#include "projection.hpp"
#include "projection_testing.hpp"
#include "x87_reference.hpp"

namespace {

using loan_test::bits_of;

struct case_row {
    double rate;
    double loan;
    double payment;
    int study_years;
    double graduation_debt;
    int payment_years;
};

using loan::testing::arithmetic_path;

constexpr arithmetic_path both_paths[] = {arithmetic_path::integer, arithmetic_path::fused};

loan::projection_row row_of(const loan::projection_rows& table, int study_years)
{
    return table[static_cast<std::size_t>(study_years - loan::first_study_years)];
}

// Each row as the program's table gives it, and by both paths.
void expect_rows(const case_row* begin, const case_row* end)
{
    for (const case_row* c = begin; c != end; ++c) {
        const loan::projection_rows tables[] = {
            loan::project_table(c->rate, c->loan, c->payment),
            loan::testing::project_table_by(arithmetic_path::integer, c->rate, c->loan, c->payment),
            loan::testing::project_table_by(arithmetic_path::fused, c->rate, c->loan, c->payment),
        };
        for (const loan::projection_rows& table : tables) {
            const loan::projection_row row = row_of(table, c->study_years);
            EXPECT_EQ(row.study_years, c->study_years);
            EXPECT_EQ(bits_of(row.graduation_debt), bits_of(c->graduation_debt))
                << "rate " << c->rate << " loan " << c->loan << " years " << c->study_years << ": got " << std::hexfloat
                << row.graduation_debt << " want " << c->graduation_debt;
            EXPECT_EQ(row.payment_years, c->payment_years) << "rate " << c->rate << " loan " << c->loan << " payment "
                                                           << c->payment << " years " << c->study_years;
        }
    }
}

loan::extended factor_of_bits(std::uint64_t significand, std::int32_t exponent)
{
    return {significand, exponent, false, loan::extended_class::finite};
}

TEST(projection, yearly_factor_keeps_the_double_percent_constant)
{
    // 1 + 0.01 * rate with 0.01 the double nearest one hundredth:
    // 1.05000000000000000104083408558608425664715468883514404296875 for 5 and
    // 2.000000000000000020816681711721685132943093776702880859375 for 100.
    struct row {
        double rate;
        loan::extended expected;
    };
    const row rows[] = {
        {5.0, factor_of_bits(0x8666666666666670U, 0)},
        {100.0, factor_of_bits(0x8000000000000060U, 1)},
        {0.0, factor_of_bits(0x8000000000000000U, 0)},
        {-0.0, factor_of_bits(0x8000000000000000U, 0)},
    };
    for (const row& r : rows) {
        EXPECT_TRUE(loan_test::same_bits(loan::yearly_factor(r.rate), r.expected)) << r.rate;
    }
}

TEST(projection, whole_tables)
{
    const case_row rows[] = {
        {5, 1000, 500, 4, 4525.63125, 13},
        {5, 1000, 500, 5, 5801.912812500001, 18},
        {5, 1000, 500, 6, 7142.008453125, 26},
        {5, 1000, 500, 7, 8549.10887578125, 40},
        {5, 1000, 500, 8, 10026.564319570312, 100},
        {5, 1000, 500, 9, 11577.892535548828, 100},
        {5, 1000, 500, 10, 13206.787162326269, 100},
        {6.8, 5000, 3000, 4, 23639.167706879998, 12},
        {6.8, 5000, 3000, 5, 30586.631110947837, 18},
        {6.8, 5000, 3000, 6, 38006.52202649229, 31},
        {6.8, 5000, 3000, 7, 45930.965524293766, 100},
        {6.8, 5000, 3000, 8, 54394.27117994574, 100},
        {6.8, 5000, 3000, 9, 63433.08162018205, 100},
        {6.8, 5000, 3000, 10, 73086.53117035443, 100},
        // A payment below the first year's interest never repays.
        {10, 1000, 100, 4, 5105.1, 100},
        {10, 1000, 100, 5, 6715.610000000001, 100},
        {10, 1000, 100, 6, 8487.171, 100},
        {10, 1000, 100, 7, 10435.8881, 100},
        {10, 1000, 100, 8, 12579.47691, 100},
        {10, 1000, 100, 9, 14937.424600999999, 100},
        {10, 1000, 100, 10, 17531.167061099997, 100},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(projection, zero_rate_repays_exactly_and_negative_zero_is_zero)
{
    for (const double rate : {0.0, -0.0}) {
        for (int years = 4; years <= 10; ++years) {
            const case_row row{rate, 1000, 1000, years, 1000.0 * years, years};
            expect_rows(&row, &row + 1);
        }
    }
}

TEST(projection, boundaries_of_the_repayment_loop)
{
    const case_row rows[] = {
        // Nothing owed, or a credit: the repayment loop never runs.
        {3, 0, 100, 4, 0.0, 0},
        {3, 0, 100, 10, 0.0, 0},
        {3, -1000, 100, 4, -4309.13581, 0},
        // The final payment overshoots (168.82... grows to 177.26..., minus 500).
        {5, 1000, 500, 4, 4525.63125, 13},
        // Interest and payment cancel exactly: the balance returns to 5105.1
        // every year and the cap ends the loop.
        {10, 1000, 510.51, 4, 5105.1, 100},
        // Extended precision leaves 8.881784197001252e-16 after the first year,
        // so a second year runs (double arithmetic would reach 0 and stop at 1).
        {50, 0.3, 5.484375, 4, 3.6562500000000004, 2},
        // The interest rounds to exactly 6000 at the assignment, so the payment
        // leaves exactly 0 (keeping the 64-bit value would leave 6.2e-14).
        {100, 100, 6000, 4, 3000, 1},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(projection, debts_that_show_extended_precision_and_double_rounding)
{
    const case_row rows[] = {
        // All-double arithmetic would give 10073.415000000003 and 22969.524999999998.
        {10, 1500, 0, 5, 10073.414999999999, 100},
        {15, 4000, 0, 4, 22969.525, 100},
        // Rounding each exact product once, straight to double: 826.50846407958.
        {17.25, 100, 0, 5, 826.5084640795801, 100},
        // An exact half cent.
        {5, 20000, 0, 4, 90512.625, 100},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

TEST(projection, amounts_beyond_the_double_range_carry_on_as_infinities)
{
    const double inf = std::numeric_limits<double>::infinity();
    const case_row rows[] = {
        // Overflow in the second study year.
        {5, 1e308, 100, 4, inf, 100},
        {5, -1e308, 100, 4, -inf, 0},
        // Overflow in the repayment years: the debt stays positive to the cap.
        {5, 1000, -1e308, 4, 4525.63125, 100},
        {100000, 1000, 100, 4, 1005010010004000.0, 100},
    };
    expect_rows(std::begin(rows), std::end(rows));
}

// Rates and amounts as a user types them (cents), and as raw doubles.
struct random_scenario {
    double rate;
    double loan;
    double payment;
};

random_scenario scenario_from(std::mt19937_64& random, int i)
{
    std::uniform_real_distribution<double> rate(0.0, 30.0);
    std::uniform_real_distribution<double> amount(-1000.0, 100000.0);
    double r = rate(random);
    double l = amount(random);
    double p = amount(random) / 4;
    if (i % 2 == 0) {
        r = std::round(r * 100) / 100;
        l = std::round(l * 100) / 100;
        p = std::round(p * 100) / 100;
    }
    return {r, l, p};
}

TEST(projection, matches_the_exact_reference_on_random_inputs)
{
    std::mt19937_64 random(43);
    for (int i = 0; i < 1000; ++i) {
        const random_scenario s = scenario_from(random, i);
        const loan::projection_rows table = loan::project_table(s.rate, s.loan, s.payment);
        for (const loan::projection_row& row : table) {
            const auto reference = loan_test::reference_project_row(s.rate, s.loan, s.payment, row.study_years);
            ASSERT_EQ(bits_of(row.graduation_debt), bits_of(reference.graduation_debt))
                << s.rate << " " << s.loan << " " << s.payment << " " << row.study_years;
            ASSERT_EQ(row.payment_years, reference.payment_years)
                << s.rate << " " << s.loan << " " << s.payment << " " << row.study_years;
        }
    }
}

TEST(projection, table_schedules_and_both_paths_agree)
{
    // The table computes the study years once for all rows, the schedules
    // each row on its own, and the loops run on the integer path or the fused
    // one: all must give the same bits.
    std::mt19937_64 random(44);
    for (int i = 0; i < 3000; ++i) {
        const random_scenario s = scenario_from(random, i);
        const loan::projection_rows table = loan::project_table(s.rate, s.loan, s.payment);
        const loan::projection_rows by_integers =
            loan::testing::project_table_by(arithmetic_path::integer, s.rate, s.loan, s.payment);
        for (int years = loan::first_study_years; years <= loan::last_study_years; ++years) {
            const loan::projection_row row = row_of(table, years);
            const loan::projection_row integer_row = row_of(by_integers, years);
            ASSERT_EQ(row.study_years, years);
            ASSERT_EQ(bits_of(row.graduation_debt), bits_of(integer_row.graduation_debt));
            ASSERT_EQ(row.payment_years, integer_row.payment_years) << s.rate << " " << s.loan << " " << s.payment;
            const loan::testing::row_schedule schedule =
                loan::testing::project_schedule(s.rate, s.loan, s.payment, years);
            ASSERT_EQ(schedule.study_years, years);
            ASSERT_EQ(schedule.years, years + row.payment_years);
            const auto year = [&schedule](int k) { return schedule.by_year[static_cast<std::size_t>(k)]; };
            ASSERT_EQ(bits_of(year(years - 1).balance), bits_of(row.graduation_debt));
            // The repayment stops at the first balance that is not positive, or at the cap.
            for (int k = years; k + 1 < schedule.years; ++k) ASSERT_GT(year(k).balance, 0.0);
        }
    }
}

// Scenarios as the benchmarks make them: rates of 0 to 12 % and loans of 500
// to 20,000 in cents, payments of `low` to `high` times the loan.
random_scenario mix_scenario(std::mt19937_64& random, double low, double high)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double rate = std::floor(unit(random) * 1201) / 100;
    const double loan_amount = std::floor(50000 + unit(random) * 1950000) / 100;
    const double payment =
        std::floor(loan_amount * std::exp(std::log(low) + unit(random) * std::log(high / low)) * 100) / 100;
    return {rate, loan_amount, payment};
}

TEST(projection, repayment_ends_early_only_where_the_cap_is_certain)
{
    // The table stops a repayment loop at the first year that leaves a
    // positive debt no lower than it was; the exact reference runs every
    // year. Edges first: no interest and no payment; a payment that exactly
    // meets the interest, and one unit in the last place above and below it;
    // payments of the smallest double; an infinite debt; debts that grow from
    // the first year; negative payments; overflow during repayment.
    const double level = 510.51;  // with rate 10 and loan 1000, 5105.1 returns every year
    const double smallest = std::numeric_limits<double>::denorm_min();
    const random_scenario edges[] = {
        {0, 1000, 0},
        {0, 1000, smallest},
        {0, 1000, 0x1p-40},
        {0, 0x1p-1074, smallest},
        {10, 1000, level},
        {10, 1000, std::nextafter(level, 0.0)},
        {10, 1000, std::nextafter(level, 1e9)},
        {10, 1000, level + 0x1p-40},
        {5, 1000, 0},
        {5, 1000, smallest},
        {5, 1e308, 100},
        {5, 1e308, 1e308},
        {0, 1000, -1},
        {5, 1000, -1e308},
        {100000, 1000, 100},
        {3, -1000, 100},
        {3, 0, 100},
        {12, 20000, 2400},
    };
    for (const random_scenario& s : edges) {
        SCOPED_TRACE(::testing::Message() << s.rate << " " << s.loan << " " << std::hexfloat << s.payment);
        const loan::projection_rows table = loan::project_table(s.rate, s.loan, s.payment);
        for (const loan::projection_row& row : table) {
            const auto reference = loan_test::reference_project_row(s.rate, s.loan, s.payment, row.study_years);
            EXPECT_EQ(row.payment_years, reference.payment_years) << row.study_years;
        }
    }
    // Then the benchmarks' typical and cap-heavy mixes, against the exact
    // reference and, on many more, against the program's own loops run to
    // the end on both paths.
    std::mt19937_64 random(45);
    for (const auto& [low, high] : {std::pair{0.3, 4.0}, std::pair{0.05, 1.0}}) {
        for (int i = 0; i < 3000; ++i) {
            const random_scenario s = mix_scenario(random, low, high);
            const loan::projection_rows table = loan::project_table(s.rate, s.loan, s.payment);
            for (const loan::projection_row& row : table) {
                if (i < 300) {
                    ASSERT_EQ(
                        row.payment_years,
                        loan_test::reference_project_row(s.rate, s.loan, s.payment, row.study_years).payment_years)
                        << s.rate << " " << s.loan << " " << s.payment << " " << row.study_years;
                }
                for (const arithmetic_path path : both_paths) {
                    ASSERT_EQ(row.payment_years,
                              loan::testing::payment_years_by(path, s.rate, row.graduation_debt, s.payment,
                                                              loan::repayment_end::after_every_year))
                        << s.rate << " " << s.loan << " " << s.payment << " " << row.study_years;
                }
            }
        }
    }
}

}  // namespace

#ifdef LOAN_PROJECTION_HAVE_X87
namespace {

TEST(projection, matches_the_x87_reference_on_random_inputs)
{
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        const auto [r, l, p] = scenario_from(random, i);
        const loan::projection_rows table = loan::project_table(r, l, p);
        for (int years = 4; years <= 10; ++years) {
            const auto mine = row_of(table, years);
            const auto reference = loan_test::x87_project_row(r, l, p, years);
            ASSERT_EQ(bits_of(mine.graduation_debt), bits_of(reference.graduation_debt))
                << r << " " << l << " " << p << " " << years;
            ASSERT_EQ(mine.payment_years, reference.payment_years) << r << " " << l << " " << p << " " << years;
        }
    }
}

}  // namespace
#endif
