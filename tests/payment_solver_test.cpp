// The payment that repays within N years, held against the exact reference:
// with the payment found the reference's schedule is done within N years,
// and with the payment one cent below it (the next smaller double where
// doubles lie more than a cent apart) it is not. Cents are read and written
// through the C library and the reference's decimal text, not the program's
// own conversions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "payment_solver.hpp"
#include "projection_testing.hpp"
#include "test_scale.hpp"

namespace {

using loan::payment_outcome;
using loan_test::bits_of;

constexpr double cent_limit = 0x1p46;
constexpr double largest = std::numeric_limits<double>::max();

// The double the C library reads for `cents` / 100 written in decimal.
double double_of_cents(std::uint64_t cents)
{
    char text[40];
    std::snprintf(text, sizeof text, "%llu.%02llu", static_cast<unsigned long long>(cents / 100),
                  static_cast<unsigned long long>(cents % 100));
    return std::strtod(text, nullptr);
}

// The whole cents nearest a double below 2^46, from the reference's text.
std::uint64_t cents_of(double amount)
{
    std::string text = loan_test::reference_amount_text({{false, amount}});
    text.erase(text.find('.'), 1);
    return std::strtoull(text.c_str(), nullptr, 10);
}

// The next payment below `payment` that the program could answer.
double payment_below(double payment)
{
    if (payment > cent_limit) return std::nextafter(payment, 0.0);
    return double_of_cents(cents_of(payment) - 1);
}

// The reference's repayment years with `payment` when its debt is no longer
// positive after at most `years` of them, or -1.
int reference_years_within(double rate, double loan_amount, double payment, int study_years, int years)
{
    const std::vector<loan_test::reference_year> schedule =
        loan_test::reference_schedule(rate, loan_amount, payment, study_years);
    const int payment_years = static_cast<int>(schedule.size()) - study_years;
    if (payment_years > years || schedule.back().balance > 0) return -1;
    return payment_years;
}

struct case_row {
    double rate;
    double loan;
    int years;
};

std::string describe(const case_row& c, int study_years)
{
    char text[160];
    std::snprintf(text, sizeof text, "rate %a loan %a study %d within %d", c.rate, c.loan, study_years, c.years);
    return text;
}

// Every row of the scenario: the outcome the graduation debt calls for and,
// for a payment, the reference's word on it and on the one below it.
void expect_smallest_payments(const case_row& c)
{
    const loan::testing::payments_within payments = loan::testing::payments_to_repay_within(c.rate, c.loan, c.years);
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        const loan::payment_within found = payments[static_cast<std::size_t>(study_years - loan::first_study_years)];
        const std::string where = describe(c, study_years);
        // The largest payment ends the reference's schedule after the first
        // repayment year, which shows the year's interest.
        const std::vector<loan_test::reference_year> first_year =
            loan_test::reference_schedule(c.rate, c.loan, largest, study_years);
        if (!(first_year[static_cast<std::size_t>(study_years - 1)].balance > 0)) {
            EXPECT_EQ(found.outcome, payment_outcome::nothing_owed) << where;
            continue;
        }
        if (std::isinf(first_year[static_cast<std::size_t>(study_years)].with_interest)) {
            EXPECT_EQ(found.outcome, payment_outcome::no_payment) << where;
            continue;
        }
        ASSERT_EQ(found.outcome, payment_outcome::payment) << where;
        const double payment = found.payment;
        ASSERT_TRUE(payment >= 0.01 && payment <= largest) << where << " payment " << payment;
        if (payment < cent_limit) {
            EXPECT_EQ(bits_of(payment), bits_of(double_of_cents(cents_of(payment))))
                << where << " not whole cents: " << std::hexfloat << payment;
        }
        EXPECT_EQ(found.periods, reference_years_within(c.rate, c.loan, payment, study_years, c.years))
            << where << " payment " << std::hexfloat << payment;
        const double below = payment_below(payment);
        EXPECT_EQ(reference_years_within(c.rate, c.loan, below, study_years, c.years), -1)
            << where << " payment " << std::hexfloat << payment << " and " << below << " below it repay";
    }
}

TEST(payment_solver, the_ladder_is_whole_cents_then_every_double)
{
    struct row {
        loan::payment_rank rank;
        double payment;
    };
    const row rows[] = {
        {0, 0.0},
        {1, 0.01},
        {10, 0.1},
        {123456, 1234.56},
        {99999999999, 999999999.99},
        // The cents just below 2^46, where doubles are 2^-7 apart.
        {loan::cent_ranks - 1, 70368744177663.99},
        {loan::cent_ranks - 2, 70368744177663.98},
        // From 2^46 on, every double: 1/64 apart.
        {loan::cent_ranks, cent_limit},
        {loan::cent_ranks + 1, cent_limit + 0x1p-6},
        {loan::cent_ranks + 64, cent_limit + 1},
        {loan::last_payment_rank, largest},
    };
    for (const row& r : rows) {
        EXPECT_EQ(bits_of(loan::payment_at(r.rank)), bits_of(r.payment)) << r.rank;
        EXPECT_EQ(loan::rank_at_least(r.payment), r.rank) << r.rank;
        // The double just below a rung belongs to it, unless it is the rung
        // below: always so from 2^46 on, sometimes just below 2^46, where
        // cents can lie a double apart.
        if (r.rank > 0) {
            const double below = std::nextafter(r.payment, 0.0);
            const double previous = r.rank > loan::cent_ranks ? below : double_of_cents(r.rank - 1);
            EXPECT_EQ(loan::rank_at_least(below), previous == below ? r.rank - 1 : r.rank) << r.rank;
        }
        if (r.rank < loan::last_payment_rank) {
            EXPECT_EQ(loan::rank_at_least(std::nextafter(r.payment, largest)), r.rank + 1) << r.rank;
        }
    }
    // Random cents of every size read as the C library reads them, and
    // random amounts placed between two neighbouring rungs.
    std::mt19937_64 random(71);
    for (long i = 0; i < loan_test::scaled_count(20000); ++i) {
        const int digits = static_cast<int>(random() % 16);
        const std::uint64_t cents = random() % static_cast<std::uint64_t>(std::pow(10.0, digits) + 1);
        ASSERT_EQ(bits_of(loan::payment_at(cents)), bits_of(double_of_cents(cents))) << cents;
        ASSERT_EQ(loan::rank_at_least(double_of_cents(cents)), cents) << cents;
        const double amount = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                                         static_cast<int>(random() % 1100) - 60);
        if (amount > largest) continue;
        const loan::payment_rank rank = loan::rank_at_least(amount);
        ASSERT_GE(loan::payment_at(rank), amount) << std::hexfloat << amount;
        if (rank > 0) {
            ASSERT_LT(loan::payment_at(rank - 1), amount) << std::hexfloat << amount;
        }
    }
}

TEST(payment_solver, the_search_finds_any_threshold_from_any_guess)
{
    // A test that turns true at `threshold`, and must only ever be asked
    // strictly inside the bracket known so far.
    struct row {
        loan::payment_rank failing, repaying, threshold, guess;
    };
    const loan::payment_rank last = loan::last_payment_rank;
    const row rows[] = {
        {0, 1, 1, 0},          {0, 1, 1, 1},         {0, 2, 1, 1},         {0, 2, 2, 1},
        {0, 1000, 500, 500},   {0, 1000, 500, 499},  {0, 1000, 500, 501},  {0, 1000, 500, 1},
        {0, 1000, 500, 999},   {0, 1000, 1000, 999}, {0, 1000, 1, 999},    {0, 1000, 1, 0},
        {0, 1000, 1000, 5000}, {0, last, 1, last},   {0, last, last, 1},   {0, last, last / 3, last / 3 + 1},
        {17, 18, 18, 17},      {100, 300, 101, 299}, {100, 300, 299, 101}, {0, last, 12345, 0},
    };
    std::mt19937_64 random(72);
    std::vector<row> cases(std::begin(rows), std::end(rows));
    for (long i = 0; i < loan_test::scaled_count(20000); ++i) {
        const loan::payment_rank span = 1 + ((random() % last) >> (random() % 63));
        const loan::payment_rank failing = random() % (last - span + 1);
        const loan::payment_rank repaying = failing + span;
        const loan::payment_rank threshold = failing + 1 + random() % (repaying - failing);
        const loan::payment_rank near = threshold - 3 + random() % 7;
        cases.push_back({failing, repaying, threshold, i % 2 == 0 ? near : failing + random() % (repaying + 2)});
    }
    for (const row& c : cases) {
        loan::payment_rank failing = c.failing;
        loan::payment_rank repaying = c.repaying;
        int tests = 0;
        bool inside = true;
        const loan::payment_rank found =
            loan::smallest_repaying_rank(c.failing, c.repaying, c.guess, [&](loan::payment_rank rank) {
                ++tests;
                inside = inside && failing < rank && rank < repaying;
                const bool repaid = rank >= c.threshold;
                (repaid ? repaying : failing) = rank;
                return repaid;
            });
        const std::string where = std::to_string(c.failing) + " " + std::to_string(c.repaying) + " " +
                                  std::to_string(c.threshold) + " from " + std::to_string(c.guess);
        ASSERT_EQ(found, c.threshold) << where;
        ASSERT_TRUE(inside) << where;
        // Never more than twice the bracket's bits and two.
        ASSERT_LE(tests, 2 * std::bit_width(c.repaying - c.failing) + 2) << where;
        if (c.guess == c.threshold || c.guess + 1 == c.threshold) {
            ASSERT_LE(tests, 2) << where;
        }
    }
}

TEST(payment_solver, smallest_payments_by_the_exact_reference)
{
    const case_row rows[] = {
        // Typical loans and rates, from one year to the cap.
        {5, 1000, 1},
        {5, 1000, 10},
        {5, 1000, 13},
        {5, 1000, 100},
        {6.8, 5000, 12},
        {6.8, 5000, 31},
        {4.5, 20000, 25},
        {12, 750.25, 7},
        // Long repayments at high rates: payments barely above the interest.
        {12, 20000, 100},
        {30, 12345.67, 99},
        {0.01, 500, 100},
        // No interest: a payment of the debt over the years, in cents.
        {0, 1000, 1},
        {0, 1000, 3},
        {0, 1000, 7},
        {0, 333.33, 100},
        {-0.0, 1000, 9},
        // Debts below a cent: one cent repays them.
        {5, 1e-300, 1},
        {0, 0x1p-1074, 50},
        {3, 0.001, 100},
        // Nothing owed, and credits.
        {5, 0, 10},
        {0, 0, 1},
        {3, -1000, 10},
        {3, -0x1p-1074, 100},
        // Large amounts: around 2^46, where a cent is no longer a double
        // apart, and far beyond it.
        {5, 1e13, 1},
        {5, 1e13, 30},
        {0, 1.7592186044416e13, 1},
        {0, 1.7592186044416e13, 2},
        {3, 1e20, 20},
        {0, 1e300, 100},
        {100000, 1000, 5},
        {100000, 1000, 100},
        // Close to the largest double: with rate 0 the first year's
        // interest is the debt (1.6e308 in the first row) and stays finite;
        // at rate 100 the first row's debt of 1.5e308 doubles to infinity,
        // and from the second row on the debt itself is infinite.
        {0, 4e307, 1},
        {0, 4e307, 100},
        {100, 5e306, 10},
        {5, 1e308, 10},
    };
    for (const case_row& c : rows) expect_smallest_payments(c);
}

TEST(payment_solver, smallest_payments_on_random_scenarios)
{
    std::mt19937_64 random(73);
    std::uniform_real_distribution<double> rate(0.0, 30.0);
    std::uniform_real_distribution<double> amount(-1000.0, 100000.0);
    for (long i = 0; i < loan_test::scaled_count(40); ++i) {
        case_row c{rate(random), amount(random), 1 + static_cast<int>(random() % 100)};
        if (i % 2 == 0) c = {std::round(c.rate * 100) / 100, std::round(c.loan * 100) / 100, c.years};
        if (i % 8 == 1) c.loan *= std::ldexp(1.0, static_cast<int>(random() % 900));
        expect_smallest_payments(c);
    }
}

TEST(payment_solver, outcomes_at_the_edges)
{
    struct row {
        double rate;
        double loan;
        int study_years;
        int years;
        payment_outcome outcome;
        double payment;
        int payment_years;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const row rows[] = {
        {5, 0, 4, 10, payment_outcome::nothing_owed, 0, 0},
        {5, -0.01, 10, 1, payment_outcome::nothing_owed, 0, 0},
        {0, -0.0, 4, 100, payment_outcome::nothing_owed, 0, 0},
        // The loan's overflow makes the debt infinite in the second study year.
        {5, 1e308, 4, 100, payment_outcome::no_payment, 0, 0},
        // 1.5e308 at graduation; a year's interest doubles it beyond the range.
        {100, 5e306, 4, 100, payment_outcome::no_payment, 0, 0},
        {100, 5e306, 5, 1, payment_outcome::no_payment, 0, 0},
        // Debts near the largest double: 4 and 5 times 2^1021, exact without
        // interest, need themselves in one year; the half of 2^1023 in two.
        {0, 0x1p1021, 4, 1, payment_outcome::payment, 0x1p1023, 1},
        {0, 0x1p1021, 4, 2, payment_outcome::payment, 0x1p1022, 2},
        {0, 0x1p1021, 5, 1, payment_outcome::payment, 0x1.4p1023, 1},
        // One year: the first year's interest in cents, rounded up.
        {5, 1000, 4, 1, payment_outcome::payment, 4751.92, 1},
        // 4000 over 4 years without interest: exactly 1000 a year, and the
        // last payment leaves exactly nothing.
        {0, 1000, 4, 4, payment_outcome::payment, 1000, 4},
        // A third of 1000 is 333.33..., so 333.34 is the least cent; the
        // repayment takes the whole 3 years.
        {0, 250, 4, 3, payment_outcome::payment, 333.34, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(::testing::Message() << r.rate << " " << r.loan << " " << r.study_years << " " << r.years);
        const loan::payment_within found =
            loan::testing::payment_to_repay_within(r.rate, r.loan, r.study_years, r.years);
        EXPECT_EQ(found.outcome, r.outcome);
        EXPECT_EQ(bits_of(found.payment), bits_of(r.payment)) << std::hexfloat << found.payment;
        EXPECT_EQ(found.periods, r.payment_years);
        EXPECT_NE(found.payment, inf);
    }
}

TEST(payment_solver, every_row_at_once_and_the_integer_path_agree)
{
    // The page asks for all rows at once on the fastest path; each row
    // alone, and every year on the integer path as in WebAssembly, must
    // give the same bits.
    std::mt19937_64 random(74);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(300); ++i) {
        const double rate = std::floor(unit(random) * 2001) / 100;
        const double loan_amount = std::floor(unit(random) * 5000000) / 100 - 1000;
        const int years = 1 + static_cast<int>(random() % 100);
        const loan::testing::payments_within all = loan::testing::payments_to_repay_within(rate, loan_amount, years);
        for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
            const loan::payment_within row = all[static_cast<std::size_t>(study_years - loan::first_study_years)];
            loan::testing::payment_search_cost cost;
            const loan::payment_within alone =
                loan::testing::payment_to_repay_within(rate, loan_amount, study_years, years);
            const loan::payment_within integer =
                loan::testing::payment_on_integer_path(rate, loan_amount, study_years, years, cost);
            for (const loan::payment_within& other : {alone, integer}) {
                ASSERT_EQ(other.outcome, row.outcome) << rate << " " << loan_amount << " " << years;
                ASSERT_EQ(bits_of(other.payment), bits_of(row.payment)) << rate << " " << loan_amount << " " << years;
                ASSERT_EQ(other.periods, row.periods) << rate << " " << loan_amount << " " << years;
            }
        }
    }
}

}  // namespace
