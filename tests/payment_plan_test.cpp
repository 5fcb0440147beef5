// The page's payment plan held to the plan reference (exact arithmetic,
// written apart from the program, tests/support/plan_reference.cpp): each
// row's stored balances bit for bit, and its figures, years and periods as
// the texts of their exact sums against the reference's decimal texts; the
// console's rows where the plan is the console's model; and the payment that
// repays a plan's row within N years against the reference's rows with it and
// with a cent less.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bits.hpp"
#include "integer_path.hpp"
#include "payment_ladder.hpp"
#include "payment_plan.hpp"
#include "payment_solver.hpp"
#include "plan_reference.hpp"
#include "projection.hpp"
#include "projection_testing.hpp"
#include "test_scale.hpp"

namespace {

using loan_test::bits_of;
using loan_test::plan_inputs;
using loan_test::plan_options;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();

loan::interest_start program_start(loan_test::interest_start start)
{
    switch (start) {
    case loan_test::interest_start::loan:
        return loan::interest_start::loan;
    case loan_test::interest_start::graduation:
        return loan::interest_start::graduation;
    case loan_test::interest_start::repayment:
        break;
    }
    return loan::interest_start::repayment;
}

loan::payment_plan program_plan(const plan_options& options)
{
    return {.per_year = options.per_year,
            .interest_from = program_start(options.interest_from),
            .grace = options.grace,
            .interest = options.interest == loan_test::interest_kind::simple ? loan::interest_kind::simple
                                                                             : loan::interest_kind::compound,
            .pay_interest = options.pay_interest,
            .extra = options.extra,
            .lump = options.lump,
            .lump_at = options.lump_at};
}

const char* outcome_name(loan::plan_outcome outcome)
{
    switch (outcome) {
    case loan::plan_outcome::repaid:
        return "repaid";
    case loan::plan_outcome::nothing_owed:
        return "nothing_owed";
    case loan::plan_outcome::never_falls:
        return "never_falls";
    case loan::plan_outcome::not_repaid:
        return "not_repaid";
    case loan::plan_outcome::infinite:
        break;
    }
    return "infinite";
}

const char* start_name(loan_test::interest_start start)
{
    switch (start) {
    case loan_test::interest_start::loan:
        return "loan";
    case loan_test::interest_start::graduation:
        return "graduation";
    case loan_test::interest_start::repayment:
        break;
    }
    return "repayment";
}

std::string text(const loan::exact_sum& sum) { return std::string(loan::amount_text(sum).view()); }

// The reference's text as an exact sum writes it. The one difference is the
// sign of a NaN: the reference writes a figure that is one NaN double (a
// balance of INF - INF, the negative NaN) with that double's sign, as
// amount_text writes the double, but an exact sum has no sign for NaN and
// writes +NAN. The stored NaN's bits are compared apart.
std::string as_sum_text(const std::string& reference) { return reference == "-NAN" ? "+NAN" : reference; }

std::string describe(const plan_options& options, const plan_inputs& inputs, int study_years)
{
    std::ostringstream where;
    where << std::hexfloat << "rate " << inputs.rate << " loan " << inputs.loan << " payment " << inputs.payment
          << std::defaultfloat << " per_year " << options.per_year << " from " << start_name(options.interest_from)
          << " grace " << options.grace << " study " << study_years;
    if (options.interest == loan_test::interest_kind::simple) where << " simple";
    if (options.pay_interest) where << " interest paid";
    if (options.extra != 0) where << " extra " << options.extra;
    if (options.lump != 0) where << " lump " << options.lump << " at " << options.lump_at;
    return where.str();
}

// The balance each period after graduation shows, from the reference's
// course: the grace periods', then the repayment periods', 0 after the last
// payment of a course paid off.
std::vector<double> shown_balances(const loan_test::plan_course& course)
{
    std::vector<double> shown = course.grace;
    for (const loan_test::repayment_period& period : course.repayment) shown.push_back(period.balance);
    if (course.paid_off) shown.back() = 0.0;
    return shown;
}

// What each period after graduation paid, from the reference's course: the
// interest paid in grace (0 where none), each repayment's payment, what was
// owed in the last of a course paid off.
std::vector<double> paid_by_period(const loan_test::plan_course& course)
{
    std::vector<double> paid;
    for (const std::optional<double>& amount : course.grace_paid) paid.push_back(amount.value_or(0.0));
    for (const loan_test::repayment_period& period : course.repayment) paid.push_back(period.payment);
    if (course.paid_off) paid.back() = course.repayment.back().with_interest;
    return paid;
}

// The first period that charges interest, from the reference's course: the
// first of study from the loan (for interest paid while studying, where it
// paid), else the first after graduation, where something is owed.
std::optional<loan::interest_step> expected_first_step(const plan_options& options, const plan_inputs& inputs,
                                                       const loan_test::plan_course& course)
{
    const bool paid = options.pay_interest;
    // The first loan's sum with nothing owed: the loan itself, +0 for -0.
    const double first_loan = inputs.loan == 0 ? 0.0 : inputs.loan;
    if (options.interest_from == loan_test::interest_start::loan) {
        if (!paid) return loan::interest_step{first_loan, course.study.front().front(), 0.0};
        if (!course.study_paid.front().empty()) {
            return loan::interest_step{first_loan, first_loan, course.study_paid.front().front()};
        }
        return std::nullopt;  // a credit: nothing owed, nothing paid, and the row ends at graduation
    }
    if (!(course.graduation_debt > 0)) return std::nullopt;
    if (options.grace > 0 && options.interest_from == loan_test::interest_start::graduation) {
        return loan::interest_step{course.graduation_debt, course.grace.front(),
                                   course.grace_paid.front().value_or(0.0)};
    }
    return loan::interest_step{course.graduation_debt, course.repayment.front().with_interest, 0.0};
}

// One row against the reference: every stored value bit for bit, every
// figure, year and period as text. Stops at the first difference.
void expect_row_as_reference(const plan_options& options, const plan_inputs& inputs, int study_years)
{
    const std::string where = describe(options, inputs, study_years);
    const loan_test::plan_row expected = loan_test::reference_plan_row(options, inputs, study_years);
    const loan_test::plan_course& course = expected.course;
    const loan::payment_plan plan = program_plan(options);
    const loan::plan_row row = loan::plan_row_of(inputs.rate, inputs.loan, inputs.payment, plan, study_years);

    // The row's stored values.
    ASSERT_EQ(row.study_years, study_years) << where;
    ASSERT_EQ(bits_of(row.graduation_debt), bits_of(course.graduation_debt)) << where;
    ASSERT_EQ(bits_of(row.repayment_start), bits_of(course.repayment_start)) << where;
    ASSERT_EQ(row.periods, static_cast<int>(course.repayment.size())) << where;
    ASSERT_STREQ(outcome_name(row.outcome), loan_test::plan_outcome_name(course.outcome)) << where;
    ASSERT_EQ(row.paid_off, course.paid_off) << where;
    if (!course.repayment.empty()) {
        ASSERT_EQ(bits_of(row.first_with_interest), bits_of(course.repayment.front().with_interest)) << where;
        // As shown: 0 where the first payment paid the debt off.
        const double first_balance =
            course.paid_off && course.repayment.size() == 1 ? 0.0 : course.repayment.front().balance;
        ASSERT_EQ(bits_of(row.first_balance), bits_of(first_balance)) << where;
    }
    const std::optional<loan::interest_step> step = expected_first_step(options, inputs, course);
    ASSERT_EQ(row.first_step.has_value(), step.has_value()) << where;
    if (step) {
        ASSERT_EQ(bits_of(row.first_step->before), bits_of(step->before)) << where;
        ASSERT_EQ(bits_of(row.first_step->after), bits_of(step->after)) << where;
        ASSERT_EQ(bits_of(row.first_step->paid), bits_of(step->paid)) << where;
        // Its interest, added or paid.
        ASSERT_EQ(text(loan::interest_of(*row.first_step)),
                  as_sum_text(loan_test::reference_amount_text(
                      {{false, step->after}, {true, step->before}, {false, step->paid}})))
            << where;
    }
    // Simple interest's accrued interest, what each repayment period pays,
    // the lump's period, the first payment and the interest paid while
    // studying.
    ASSERT_EQ(bits_of(row.accrued_interest), bits_of(course.accrued)) << where;
    ASSERT_EQ(bits_of(row.period_payment), bits_of(course.regular_payment)) << where;
    ASSERT_EQ(bits_of(row.lump_payment), bits_of(course.lump_payment)) << where;
    const bool lump_paid = options.lump != 0 && course.repayment.size() >= static_cast<std::size_t>(options.lump_at);
    ASSERT_EQ(row.lump_period, lump_paid ? options.lump_at : 0) << where;
    const std::vector<double> paid = paid_by_period(course);
    const double first_payment = course.repayment.empty() ? 0.0 : paid[course.grace.size()];
    ASSERT_EQ(bits_of(row.first_payment), bits_of(first_payment)) << where;
    std::vector<double> interest_paid;
    for (const std::vector<double>& year : course.study_paid)
        interest_paid.insert(interest_paid.end(), year.begin(), year.end());
    for (const std::optional<double>& amount : course.grace_paid) {
        if (amount) interest_paid.push_back(*amount);
    }
    ASSERT_EQ(row.interest_payments, static_cast<int>(interest_paid.size())) << where;
    ASSERT_EQ(bits_of(row.first_interest_paid), bits_of(interest_paid.empty() ? 0.0 : interest_paid.front())) << where;
    if (course.paid_off) {
        ASSERT_EQ(bits_of(row.last_payment), bits_of(course.repayment.back().with_interest)) << where;
    }
    const double still_owed = course.paid_off            ? 0.0
                              : course.repayment.empty() ? course.repayment_start
                                                         : course.repayment.back().balance;
    ASSERT_EQ(bits_of(row.still_owed), bits_of(still_owed)) << where;

    // Its figures.
    const loan::plan_figures figures = loan::figures_of(row, inputs.loan);
    ASSERT_EQ(text(figures.borrowed), expected.total_borrowed) << where;
    ASSERT_EQ(text(figures.paid), expected.total_paid) << where;
    ASSERT_EQ(text(figures.still_owed), as_sum_text(expected.still_owed)) << where;
    ASSERT_EQ(text(figures.interest), as_sum_text(expected.total_interest)) << where;
    const bool first_interest = row.periods > 0 && std::isfinite(row.repayment_start);
    ASSERT_EQ(first_interest, expected.first_interest.has_value()) << where;
    if (first_interest) {
        ASSERT_EQ(text(figures.first_interest), *expected.first_interest) << where;
    }
    ASSERT_EQ(row.paid_off, expected.last_payment.has_value()) << where;
    if (row.paid_off) {
        ASSERT_EQ(std::string(loan::amount_text(row.last_payment).view()), *expected.last_payment) << where;
    }
    ASSERT_EQ(text(figures.interest_paid_while_studying), as_sum_text(expected.interest_paid_while_studying)) << where;
    ASSERT_EQ(std::string(loan::amount_text(row.repayment_start).view()), expected.repayment_start) << where;

    // Its years: the balances bit for bit, the figures as texts.
    const std::vector<double> shown = shown_balances(course);
    ASSERT_EQ(row.years, static_cast<int>(expected.years.size())) << where;
    for (int k = 0; k < row.years; ++k) {
        const loan_test::plan_year_text& year_text = expected.years[static_cast<std::size_t>(k)];
        const loan::plan_year& year = loan::year_at(row, k);
        const std::string in_year = where + " year " + std::to_string(k + 1);
        const bool study = k < study_years;
        ASSERT_EQ(year.study, study) << in_year;
        // A year after graduation ends with the last of its periods.
        const double balance =
            study
                ? course.study[static_cast<std::size_t>(k)].back()
                : shown[std::min(static_cast<std::size_t>((k - study_years + 1) * options.per_year), shown.size()) - 1];
        ASSERT_EQ(bits_of(year.balance), bits_of(balance)) << in_year;
        ASSERT_EQ(year.last_paid, course.paid_off && k + 1 == row.years) << in_year;
        // The one-off payment's period, counted from graduation.
        const int lump_year = lump_paid ? study_years + (options.grace + options.lump_at - 1) / options.per_year : -1;
        ASSERT_EQ(year.lump, k == lump_year) << in_year;
        const loan::plan_year_figures year_figures = loan::year_figures(row, k, inputs.loan);
        ASSERT_EQ(text(year_figures.loan), study ? year_text.loan : "0.00") << in_year;
        ASSERT_EQ(loan::pays(year), !year_text.payment.empty()) << in_year;
        ASSERT_EQ(text(year_figures.payment), loan::pays(year) ? as_sum_text(year_text.payment) : "0.00") << in_year;
        ASSERT_EQ(text(year_figures.interest), as_sum_text(year_text.interest)) << in_year;
    }

    // Its periods after graduation, the same way.
    const std::vector<loan::plan_period> periods =
        loan::plan_periods(inputs.rate, inputs.loan, inputs.payment, plan, study_years);
    ASSERT_EQ(periods.size(), expected.periods.size()) << where;
    ASSERT_EQ(periods.size(), shown.size()) << where;
    for (std::size_t k = 0; k < periods.size(); ++k) {
        const loan_test::plan_period_text& period_text = expected.periods[k];
        const loan::plan_period& period = periods[k];
        const std::string in_period = where + " period " + std::to_string(k + 1);
        ASSERT_EQ(bits_of(period.balance), bits_of(shown[k])) << in_period;
        ASSERT_EQ(period.grace, k < course.grace.size()) << in_period;
        ASSERT_EQ(period.last_paid, course.paid_off && k + 1 == periods.size()) << in_period;
        ASSERT_EQ(bits_of(period.payment), bits_of(paid[k])) << in_period;
        const loan::plan_year_figures period_figures = loan::period_figures(periods, row, k);
        ASSERT_EQ(text(period_figures.loan), "0.00") << in_period;
        ASSERT_EQ(text(period_figures.payment), period.pays ? as_sum_text(period_text.payment) : "0.00") << in_period;
        ASSERT_EQ(period.pays, !period_text.payment.empty()) << in_period;
        ASSERT_EQ(text(period_figures.interest), as_sum_text(period_text.interest)) << in_period;
    }

    // What the extras save, against the row without them.
    if (!loan_test::has_extras(options)) return;
    const loan_test::plan_options without_options = loan_test::without_extras(options);
    const loan_test::plan_saving expected_saving =
        loan_test::reference_plan_saving(expected, loan_test::reference_plan_row(without_options, inputs, study_years));
    const loan::plan_row without =
        loan::plan_row_of(inputs.rate, inputs.loan, inputs.payment, loan::without_extras(plan), study_years);
    const loan::extras_saving saving = loan::saving_of(row, figures, without, loan::figures_of(without, inputs.loan));
    ASSERT_EQ(saving.repaid_without, expected_saving.repaid_without) << where;
    ASSERT_STREQ(outcome_name(saving.outcome_without), loan_test::plan_outcome_name(expected_saving.outcome_without))
        << where;
    if (saving.repaid_without) {
        ASSERT_EQ(saving.periods, expected_saving.periods) << where;
        ASSERT_EQ(text(saving.interest), as_sum_text(expected_saving.interest)) << where;
    }
}

// The plans of the grid: monthly with 0, 1, 6, 12 and 120 months of grace,
// yearly with 0, 1, 2 and 10 years, each with interest from the loan, from
// graduation and from repayment.
std::vector<plan_options> plan_grid()
{
    std::vector<plan_options> grid;
    const loan_test::interest_start starts[] = {loan_test::interest_start::loan, loan_test::interest_start::graduation,
                                                loan_test::interest_start::repayment};
    for (const loan_test::interest_start start : starts) {
        for (const int grace : {0, 1, 6, 12, 120}) grid.push_back({12, start, grace, 1});
        for (const int grace : {0, 1, 2, 10}) grid.push_back({1, start, grace, 1});
    }
    return grid;
}

// A scenario's amounts: its payment differs by the plan, a month's or a
// year's.
struct scenario {
    double rate;
    double loan;
    double monthly_payment;
    double yearly_payment;
};

void expect_grid_as_reference(const scenario& s)
{
    for (const plan_options& options : plan_grid()) {
        const double payment = options.per_year == 12 ? s.monthly_payment : s.yearly_payment;
        for (int study_years = 1; study_years <= loan_test::plan_last_study_years; ++study_years) {
            expect_row_as_reference(options, {s.rate, s.loan, payment}, study_years);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

TEST(payment_plan, the_factor_is_the_references)
{
    // Rates of every size, and one payment a year gives the console's
    // factor.
    std::vector<double> rates = {0, -0.0, 1, 3.5, 5, 7.25, 12, 100, 0.001, 1e-300, 0x1p-1074, 1e300, largest};
    std::mt19937_64 random(81);
    for (long i = 0; i < loan_test::scaled_count(20000); ++i) {
        const double rate = std::ldexp(std::uniform_real_distribution<double>(0.5, 1.0)(random),
                                       static_cast<int>(random() % 2100) - 1075);
        rates.push_back(i % 2 == 0 ? std::round(rate * 100) / 100 : rate);
    }
    for (const double rate : rates) {
        for (const int per_year : {1, 12}) {
            ASSERT_TRUE(loan_test::same_bits(loan::period_factor(rate, per_year),
                                             loan_test::reference_plan_factor(per_year, rate)))
                << std::hexfloat << rate << " " << per_year;
        }
        ASSERT_TRUE(loan_test::same_bits(loan::period_factor(rate, 1), loan::yearly_factor(rate)))
            << std::hexfloat << rate;
    }
}

// Each scenario of the grid in a test of its own, so that they run side by
// side. Every plan of the grid, every study length from 1 to 10.
TEST(payment_plan, rows_typical)
{
    // Monthly repaid in 80 to 312 periods for up to 9 study years, never
    // falling from 10 with interest from the loan (a month's interest on
    // 13,206.79 is above 50); yearly repaid.
    expect_grid_as_reference({5, 1000, 50, 600});
}

TEST(payment_plan, rows_capped)
{
    // Every row never falls: the first period's interest is above the
    // payment. Monthly rows run all 1200 periods.
    expect_grid_as_reference({10, 1000, 8, 100});
}

TEST(payment_plan, rows_without_interest)
{
    // Nothing is added: grace keeps the balance, and the last payment is
    // the balance left, 1000 * study years over 50 or 600.
    expect_grid_as_reference({0, 1000, 50, 600});
    expect_grid_as_reference({-0.0, 1000, 70, 700});
}

TEST(payment_plan, rows_of_credits_and_negative_payments)
{
    // A negative loan: nothing owed, the row ends at graduation.
    expect_grid_as_reference({5, -1000, 50, 600});
    expect_grid_as_reference({5, 0, 50, 600});
    // A negative payment: the balance grows, never falls.
    expect_grid_as_reference({5, 1000, -50, -600});
}

TEST(payment_plan, rows_huge)
{
    // Loans of 1e300: repaid within a few periods, amounts of 300 digits.
    expect_grid_as_reference({5, 1e300, 4e301, 4e302});
    // Loans of 1e308: the debt overflows in the second study year, and with
    // one year of study in grace or in repayment, where the payment is far
    // below the interest, after some 130 months or 12 years.
    expect_grid_as_reference({5, 1e308, 50, 600});
    expect_grid_as_reference({5, -1e308, 50, 600});
}

TEST(payment_plan, rows_infinite)
{
    // Infinite payments: paid off in one period with the balance at -INF,
    // or a balance that becomes infinite at once.
    expect_grid_as_reference({5, 1000, infinity, infinity});
    expect_grid_as_reference({5, 1000, -infinity, -infinity});
    expect_grid_as_reference({5, infinity, 50, 600});
    // An infinite balance less an infinite payment: NaN, which ends the row.
    expect_grid_as_reference({5, infinity, infinity, infinity});
    // A rate so large that the first period's interest overflows.
    expect_grid_as_reference({1e306, 1000, 50, 600});
}

TEST(payment_plan, rows_tiny)
{
    // Amounts near the subnormal range, repaid within a few periods.
    expect_grid_as_reference({5, 1e-300, 4e-299, 4e-298});
    expect_grid_as_reference({5, 0x1p-1074, 0x1p-1074, 0x1p-1074});
}

// The table of the plan's options: each changed alone from the defaults
// (simple interest; interest paid while studying; an extra of 50; a one-off
// payment of 1000 in the first and in the twelfth repayment period), each
// crossed with every start of interest, 0, 1 and 6 periods of grace, and
// one and twelve payments a year. (The defaults are the grid's.)
std::vector<plan_options> option_table()
{
    std::vector<plan_options> table;
    const auto crossed = [&table](auto&& change) {
        for (const loan_test::interest_start start :
             {loan_test::interest_start::loan, loan_test::interest_start::graduation,
              loan_test::interest_start::repayment}) {
            for (const int grace : {0, 1, 6}) {
                for (const int per_year : {1, 12}) {
                    plan_options options{.per_year = per_year, .interest_from = start, .grace = grace, .from = 1};
                    change(options);
                    table.push_back(options);
                }
            }
        }
    };
    crossed([](plan_options& o) { o.interest = loan_test::interest_kind::simple; });
    crossed([](plan_options& o) { o.pay_interest = true; });
    crossed([](plan_options& o) { o.extra = 50; });
    crossed([](plan_options& o) {
        o.lump = 1000;
        o.lump_at = 1;
    });
    crossed([](plan_options& o) {
        o.lump = 1000;
        o.lump_at = 12;
    });
    return table;
}

// Every plan of the table on the scenario, for 1, 4 and 10 years of study
// (the grid holds every length on the defaults).
void expect_options_as_reference(const scenario& s)
{
    for (const plan_options& options : option_table()) {
        const double payment = options.per_year == 12 ? s.monthly_payment : s.yearly_payment;
        for (const int study_years : {1, 4, 10}) {
            expect_row_as_reference(options, {s.rate, s.loan, payment}, study_years);
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// The table of options, a scenario of today's grid in a test of its own.
TEST(payment_plan, options_typical) { expect_options_as_reference({5, 1000, 50, 600}); }

TEST(payment_plan, options_capped) { expect_options_as_reference({10, 1000, 8, 100}); }

TEST(payment_plan, options_without_interest) { expect_options_as_reference({0, 1000, 50, 600}); }

TEST(payment_plan, options_of_credits_and_negative_payments)
{
    expect_options_as_reference({5, -1000, 50, 600});
    expect_options_as_reference({5, 1000, -50, -600});
}

TEST(payment_plan, options_huge)
{
    expect_options_as_reference({5, 1e300, 4e301, 4e302});
    expect_options_as_reference({5, 1e308, 50, 600});
}

TEST(payment_plan, options_infinite)
{
    expect_options_as_reference({5, 1000, infinity, infinity});
    expect_options_as_reference({5, infinity, 50, 600});
    expect_options_as_reference({1e306, 1000, 50, 600});
    // Interest paid while studying beyond the largest double, on loans that
    // stay finite: the row is infinite.
    expect_options_as_reference({1e306, 100000, 50, 600});
}

// Plans students meet, with several options at once, for every length of
// study: the rows worked by hand in plan_reference_test, the US student's,
// and the options together.
TEST(payment_plan, named_combinations)
{
    using loan_test::interest_kind;
    using loan_test::interest_start;
    struct named {
        const char* what;
        plan_options options;
        plan_inputs inputs;
    };
    const named plans[] = {
        {"simple, yearly, a year's grace",
         {.per_year = 1, .grace = 1, .interest = interest_kind::simple},
         {10, 1000, 1000}},
        {"interest paid, yearly, a year's grace", {.per_year = 1, .grace = 1, .pay_interest = true}, {10, 1000, 1000}},
        {"an extra, monthly",
         {.per_year = 12, .interest_from = interest_start::graduation, .extra = 100},
         {12, 1000, 500}},
        {"a one-off payment in the second year",
         {.per_year = 1, .interest_from = interest_start::graduation, .lump = 500, .lump_at = 2},
         {10, 1000, 300}},
        // 7,500 a year at 6.53 %, monthly after 6 months' grace: simple
        // interest, the payment for 10 years with 50 extra.
        {"the US student",
         {.per_year = 12, .grace = 6, .interest = interest_kind::simple, .extra = 50},
         {6.53, 7500, 357.93}},
        {"the US student paying the interest while studying",
         {.per_year = 12, .grace = 6, .pay_interest = true, .extra = 50, .lump = 2000, .lump_at = 12},
         {6.53, 7500, 300}},
        {"simple, from graduation, a year's grace, an extra and a lump",
         {.per_year = 12,
          .interest_from = interest_start::graduation,
          .grace = 12,
          .interest = interest_kind::simple,
          .extra = 25.5,
          .lump = 3000,
          .lump_at = 60},
         {4.99, 5500, 120}},
        {"yearly, every option, a lump in the last year of the cap",
         {.per_year = 1,
          .grace = 3,
          .interest = interest_kind::simple,
          .pay_interest = true,
          .extra = 50,
          .lump = 10000,
          .lump_at = 100},
         {3.5, 8000, 600}},
        {"monthly, a lump in the last month of the cap, never falling",
         {.per_year = 12, .interest_from = interest_start::graduation, .lump = 1e6, .lump_at = 1200},
         {10, 1000, 8}},
    };
    for (const named& n : plans) {
        SCOPED_TRACE(n.what);
        for (int study_years = 1; study_years <= loan_test::plan_last_study_years; ++study_years) {
            expect_row_as_reference(n.options, n.inputs, study_years);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(payment_plan, rows_random)
{
    // Random scenarios, each on one plan of the grid and one study length:
    // rates up to 30 %, loans up to 100,000 (some negative, some scaled
    // far up or down), payments from a twentieth to four times a period's
    // share of the loan, half of them in whole cents.
    const std::vector<plan_options> grid = plan_grid();
    std::mt19937_64 random(82);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(300); ++i) {
        plan_options options = grid[random() % grid.size()];
        options.grace = static_cast<int>(random() % static_cast<std::uint64_t>(options.grace + 1));
        const int study_years = 1 + static_cast<int>(random() % 10);
        double rate = 30 * unit(random);
        double loan_amount = -1000 + 101000 * unit(random);
        double payment = loan_amount * (0.05 + 4 * unit(random)) / options.per_year;
        if (i % 2 == 0) {
            rate = std::round(rate * 100) / 100;
            loan_amount = std::round(loan_amount * 100) / 100;
            payment = std::round(payment * 100) / 100;
        }
        if (i % 10 == 3) {
            const double scale = std::ldexp(1.0, static_cast<int>(random() % 1800) - 900);
            loan_amount *= scale;
            payment *= scale;
        }
        expect_row_as_reference(options, {rate, loan_amount, payment}, study_years);
        if (HasFatalFailure()) return;
    }
}

// One payment a year, interest from the loan, no grace: the console's row,
// but for the last payment, only what was owed, and the balance it shows.
void expect_console_row(double rate, double loan_amount, double payment)
{
    const loan::projection_rows table = loan::project_table(rate, loan_amount, payment);
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        std::ostringstream where;
        where << std::hexfloat << rate << " " << loan_amount << " " << payment << " study " << study_years;
        const loan::testing::row_schedule schedule =
            loan::testing::project_schedule(rate, loan_amount, payment, study_years);
        const loan::plan_row row = loan::plan_row_of(rate, loan_amount, payment, {}, study_years);
        const loan::projection_row& table_row = table[static_cast<std::size_t>(study_years - loan::first_study_years)];
        ASSERT_EQ(bits_of(row.graduation_debt), bits_of(table_row.graduation_debt)) << where.str();
        ASSERT_EQ(row.periods, table_row.payment_years) << where.str();
        ASSERT_EQ(row.years, schedule.years) << where.str();
        for (int k = 0; k < row.years; ++k) {
            const bool last_paid = row.paid_off && k + 1 == row.years;
            ASSERT_EQ(loan::year_at(row, k).last_paid, last_paid) << where.str() << " year " << k + 1;
            ASSERT_EQ(bits_of(loan::year_at(row, k).balance),
                      bits_of(last_paid ? 0.0 : loan::testing::balance_at(schedule, k)))
                << where.str() << " year " << k + 1;
        }
        if (row.paid_off) {
            const loan::testing::schedule_year& last = schedule.by_year[static_cast<std::size_t>(schedule.years - 1)];
            ASSERT_LE(last.balance, 0) << where.str();
            ASSERT_EQ(bits_of(row.last_payment), bits_of(last.with_interest)) << where.str();
        }
    }
}

TEST(payment_plan, the_default_plan_is_the_console)
{
    const double edges[][3] = {
        {5, 1000, 500},    {0, 1000, 1000},     {-0.0, 1000, 1000},  {10, 1000, 100},     {3, 0, 100},
        {3, -250.5, 100},  {5, 1e308, 100},     {5, -1e308, 100},    {5, 1000, -1e308},   {5, 1000, infinity},
        {5, 1000, -1e300}, {100000, 1000, 100}, {100, 5e306, 1e306}, {5, 1e-300, 1e-301}, {0, 0, 0},
    };
    for (const auto& e : edges) {
        expect_console_row(e[0], e[1], e[2]);
        if (HasFatalFailure()) return;
    }
    std::mt19937_64 random(83);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(2000); ++i) {
        double rate = 20 * unit(random);
        double loan_amount = -1000 + 51000 * unit(random);
        double payment = loan_amount * (0.1 + 3 * unit(random));
        if (i % 2 == 0) {
            rate = std::round(rate * 100) / 100;
            loan_amount = std::round(loan_amount * 100) / 100;
            payment = std::round(payment * 100) / 100;
        }
        expect_console_row(rate, loan_amount, payment);
        if (HasFatalFailure()) return;
    }
}

// The payment for a plan's row against the reference: with it the
// reference's row is repaid within years * per_year periods, in the periods
// said, and with the rung below it is not; where nothing is owed or the
// first period's interest is infinite, the outcome says so.
void expect_smallest_plan_payment(const plan_options& options, double rate, double loan_amount, int study_years,
                                  int years)
{
    const loan::payment_plan plan = program_plan(options);
    const double start = loan::plan_row_of(rate, loan_amount, 0.0, plan, study_years).repayment_start;
    const loan::payment_within found = loan::plan_payment_to_repay_within(rate, plan, start, years);
    std::ostringstream where_text;
    where_text << describe(options, {rate, loan_amount, found.payment}, study_years) << " within " << years;
    const std::string where = where_text.str();
    // The largest payment ends the reference's row after the first
    // repayment period, which shows that period's interest.
    const loan_test::plan_course first =
        loan_test::reference_plan_course(options, {rate, loan_amount, largest}, study_years);
    ASSERT_EQ(bits_of(start), bits_of(first.repayment_start)) << where;
    if (!(first.repayment_start > 0)) {
        ASSERT_EQ(found.outcome, loan::payment_outcome::nothing_owed) << where;
        return;
    }
    if (std::isinf(first.repayment.front().with_interest)) {
        ASSERT_EQ(found.outcome, loan::payment_outcome::no_payment) << where;
        return;
    }
    const auto periods_with = [&](double payment) {
        return loan_test::reference_plan_periods_within(
            loan_test::reference_plan_course(options, {rate, loan_amount, payment}, study_years), options.per_year,
            years);
    };
    if (found.outcome == loan::payment_outcome::extras_alone) {
        // No payment at all, the extras alone, repays within the years.
        ASSERT_TRUE(loan_test::has_extras(options)) << where;
        ASSERT_EQ(bits_of(found.payment), bits_of(0.0)) << where;
        ASSERT_EQ(found.periods, periods_with(0.0)) << where;
        ASSERT_GT(found.periods, 0) << where;
    } else {
        ASSERT_EQ(found.outcome, loan::payment_outcome::payment) << where;
        ASSERT_TRUE(found.payment >= 0.01 && found.payment <= largest) << where;
        ASSERT_EQ(found.periods, periods_with(found.payment)) << where;
        // A cent less (nothing, below a cent) does not repay.
        const double below = loan_test::payment_below(found.payment);
        ASSERT_EQ(periods_with(below), -1) << where << " and " << std::hexfloat << below << " below it repays";
    }
    // Every period on the integer path, as in WebAssembly: the same answer.
    loan::testing::payment_search_cost cost;
    const loan::payment_within integer = loan::testing::plan_payment_on_integer_path(rate, plan, start, years, cost);
    ASSERT_EQ(integer.outcome, found.outcome) << where;
    ASSERT_EQ(bits_of(integer.payment), bits_of(found.payment)) << where;
    ASSERT_EQ(integer.periods, found.periods) << where;
}

TEST(payment_plan, monthly_payments_by_the_reference)
{
    struct payment_scenario {
        double rate;
        double loan;
    };
    const payment_scenario scenarios[] = {
        {5, 1000},       // typical
        {10, 1000},      // the capped scenario's loans
        {0, 1000},       // no interest: the balance over the periods, in cents
        {5, 1e-300},     // tiny: one cent repays it
        {5, 1e300},      // huge: every double from 2^46
        {5, 1e13},       // around 2^46 and above
        {30, 12345.67},  // high rates: payments barely above the interest
        {5, -1000},      // nothing owed
        {100, 5e306},    // an interest or a balance that overflows
    };
    const loan_test::interest_start starts[] = {loan_test::interest_start::loan, loan_test::interest_start::graduation,
                                                loan_test::interest_start::repayment};
    const int within[] = {1, 2, 3, 5, 7, 10, 13, 25, 50, 77, 99, 100};
    int case_number = 0;
    for (const payment_scenario& s : scenarios) {
        for (const loan_test::interest_start start : starts) {
            for (const int grace : {0, 7, 120}) {
                for (const int years : within) {
                    const int study_years = 1 + case_number++ % 10;
                    expect_smallest_plan_payment({12, start, grace, 1}, s.rate, s.loan, study_years, years);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
    // Every number of years, for a typical monthly row.
    for (int years = 1; years <= loan::max_payment_years; ++years) {
        expect_smallest_plan_payment({12, loan_test::interest_start::graduation, 6, 1}, 6.8, 5000, 4, years);
        if (HasFatalFailure()) return;
    }
}

TEST(payment_plan, yearly_payments_by_the_reference)
{
    // Yearly plans with grace and a late start of interest, and random
    // monthly and yearly plans.
    const int within[] = {1, 4, 10, 33, 100};
    int case_number = 0;
    for (const loan_test::interest_start start :
         {loan_test::interest_start::loan, loan_test::interest_start::graduation,
          loan_test::interest_start::repayment}) {
        for (const int grace : {0, 1, 10}) {
            for (const int years : within) {
                expect_smallest_plan_payment({1, start, grace, 1}, 5, 1000, 1 + case_number++ % 10, years);
                if (HasFatalFailure()) return;
            }
        }
    }
    const std::vector<plan_options> grid = plan_grid();
    std::mt19937_64 random(84);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(60); ++i) {
        const plan_options options = grid[random() % grid.size()];
        const double rate = std::round(3000 * unit(random)) / 100;
        const double loan_amount = std::round(10000000 * unit(random)) / 100 - 1000;
        expect_smallest_plan_payment(options, rate, loan_amount, 1 + static_cast<int>(random() % 10),
                                     1 + static_cast<int>(random() % 100));
        if (HasFatalFailure()) return;
    }
}

TEST(payment_plan, payments_with_the_options_by_the_reference)
{
    // Every plan of the options' table: simple interest and interest paid
    // while studying leave the search as it was from where repayment
    // starts; with the extra and the one-off payment each payment tried
    // pays them too. Loans of 100 with 50 extra or 1000 at once, and 0 %
    // with 1000 at once, are repaid by the extras alone within most years.
    struct payment_scenario {
        double rate;
        double loan;
    };
    const payment_scenario scenarios[] = {
        {5, 1000},  {10, 1000}, {0, 1000},      {5, 100},   {0, 100},
        {5, 1e300}, {5, 1e13},  {30, 12345.67}, {5, -1000}, {100, 5e306},
    };
    const int within[] = {1, 2, 3, 5, 10, 13, 25, 50, 99, 100};
    int case_number = 0;
    for (const payment_scenario& s : scenarios) {
        for (const plan_options& options : option_table()) {
            for (int k = 0; k < 2; ++k) {
                const int years = within[static_cast<std::size_t>(case_number) % std::size(within)];
                const int study_years = 1 + case_number++ % 10;
                expect_smallest_plan_payment(options, s.rate, s.loan, study_years, years);
                if (HasFatalFailure()) return;
            }
        }
    }
}

TEST(payment_plan, the_extras_alone)
{
    // Where the extra and the one-off payment repay within the years with
    // no payment at all, the payment needed is 0, and the search says so
    // whether its guess (the annuity less the extra) lands on 0 or, by its
    // roundings in doubles, a little above: 24 extras of 11.09 are exactly
    // 266.16, and 204 of 0.21 exactly 42.84, but the guess's quotient less
    // the extra is 1.8e-15 and 2.8e-17.
    struct alone {
        plan_options options;
        double rate;
        double loan;
        int years;
    };
    const loan_test::interest_start graduation = loan_test::interest_start::graduation;
    const alone cases[] = {
        {{.per_year = 1, .interest_from = graduation, .extra = 11.09}, 0, 266.16, 24},
        {{.per_year = 12, .interest_from = graduation, .extra = 0.21}, 0, 42.84, 17},
        {{.per_year = 12, .interest_from = graduation, .extra = 0.02, .lump = 223.88, .lump_at = 12}, 0, 224.12, 1},
        {{.per_year = 12, .extra = 50, .lump = 200, .lump_at = 1}, 5, 500, 1},
        {{.per_year = 1, .grace = 2, .pay_interest = true, .lump = 5000, .lump_at = 3}, 4, 1000, 3},
    };
    for (const alone& c : cases) {
        const loan::payment_plan plan = program_plan(c.options);
        const double start = loan::plan_row_of(c.rate, c.loan, 0.0, plan, 1).repayment_start;
        EXPECT_EQ(loan::plan_payment_to_repay_within(c.rate, plan, start, c.years).outcome,
                  loan::payment_outcome::extras_alone)
            << c.loan;
        expect_smallest_plan_payment(c.options, c.rate, c.loan, 1, c.years);
    }
}

TEST(payment_plan, the_us_student)
{
    // 7,500 a year for 4 years at 6.53 %, monthly after 6 months' grace,
    // interest from the first loan: the 10-year payment compounding in
    // study is 415.80; simple interest, as the loan charges it, gives
    // 407.93, and with 50 extra a month the payment field needs 357.93.
    // Each repays within 10 years by the reference, and a cent less does
    // not.
    const plan_options compound{.per_year = 12, .grace = 6};
    plan_options simple = compound;
    simple.interest = loan_test::interest_kind::simple;
    plan_options extra = simple;
    extra.extra = 50;
    const struct {
        plan_options options;
        double payment;
    } cases[] = {{compound, 415.80}, {simple, 407.93}, {extra, 357.93}};
    for (const auto& c : cases) {
        const loan::payment_plan plan = program_plan(c.options);
        const double start = loan::plan_row_of(6.53, 7500, 0.0, plan, 4).repayment_start;
        const loan::payment_within found = loan::plan_payment_to_repay_within(6.53, plan, start, 10);
        EXPECT_EQ(found.outcome, loan::payment_outcome::payment);
        EXPECT_EQ(bits_of(found.payment), bits_of(c.payment)) << found.payment;
        expect_smallest_plan_payment(c.options, 6.53, 7500, 4, 10);
    }
}

TEST(payment_plan, the_search_starts_near_the_answer)
{
    // The search starts from the annuity over the periods at the period's
    // rate; on monthly plans that lands on the answer or a rung from it,
    // so a search tries two payments or so. (A guess at the yearly rate
    // still finds the answer, trying some 26 payments and running six times
    // the periods.)
    std::mt19937_64 random(86);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    loan::testing::payment_search_cost cost;
    int rows = 0;
    for (long i = 0; i < loan_test::scaled_count(100); ++i) {
        const double rate = std::round(unit(random) * 1200) / 100;
        const double loan_amount = std::round(unit(random) * 2000000) / 100 + 500;
        const int years = 1 + static_cast<int>(random() % 100);
        const loan::payment_plan plan{12, program_start(static_cast<loan_test::interest_start>(random() % 3)),
                                      static_cast<int>(random() % 121)};
        const int study_years = 1 + static_cast<int>(random() % 10);
        const double start = loan::plan_row_of(rate, loan_amount, 0.0, plan, study_years).repayment_start;
        loan::testing::plan_payment_on_integer_path(rate, plan, start, years, cost);
        ++rows;
    }
    EXPECT_LE(cost.payments_tried, 3 * rows);

    // With the options: simple interest or interest paid while studying, an
    // extra up to 200 a month and a one-off payment up to the loan in any
    // period of the first 20 years, the guess less the extra and the debt
    // less the lump's value where it falls: as near.
    loan::testing::payment_search_cost with_options;
    int rows_with_options = 0;
    for (long i = 0; i < loan_test::scaled_count(100); ++i) {
        const double rate = std::round(unit(random) * 1200) / 100;
        const double loan_amount = std::round(unit(random) * 2000000) / 100 + 500;
        const int years = 1 + static_cast<int>(random() % 100);
        loan::payment_plan plan{
            .per_year = 12,
            .interest_from = program_start(static_cast<loan_test::interest_start>(random() % 3)),
            .grace = static_cast<int>(random() % 121),
            .interest = random() % 2 == 0 ? loan::interest_kind::simple : loan::interest_kind::compound,
            .pay_interest = random() % 3 == 0,
            .extra = random() % 2 == 0 ? std::round(unit(random) * 20000) / 100 : 0.0};
        if (random() % 2 == 0) {
            plan.lump = std::round(unit(random) * loan_amount * 100) / 100;
            plan.lump_at = 1 + static_cast<int>(random() % 240);
        }
        const int study_years = 1 + static_cast<int>(random() % 10);
        const double start = loan::plan_row_of(rate, loan_amount, 0.0, plan, study_years).repayment_start;
        loan::testing::plan_payment_on_integer_path(rate, plan, start, years, with_options);
        ++rows_with_options;
    }
    EXPECT_LE(with_options.payments_tried, 3 * rows_with_options);
}

TEST(payment_plan, one_payment_a_year_searches_as_the_console)
{
    // The default plan from the graduation debt: the console's row's answer,
    // bit for bit.
    std::mt19937_64 random(85);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(300); ++i) {
        const double rate = std::floor(unit(random) * 2001) / 100;
        const double loan_amount = std::floor(unit(random) * 5000000) / 100 - 1000;
        const int years = 1 + static_cast<int>(random() % 100);
        const loan::testing::payments_within console =
            loan::testing::payments_to_repay_within(rate, loan_amount, years);
        for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
            const loan::payment_within expected =
                console[static_cast<std::size_t>(study_years - loan::first_study_years)];
            const double start = loan::plan_row_of(rate, loan_amount, 0.0, {}, study_years).repayment_start;
            const loan::payment_within found = loan::plan_payment_to_repay_within(rate, {}, start, years);
            ASSERT_EQ(found.outcome, expected.outcome) << rate << " " << loan_amount << " " << years;
            ASSERT_EQ(bits_of(found.payment), bits_of(expected.payment)) << rate << " " << loan_amount << " " << years;
            ASSERT_EQ(found.periods, expected.periods) << rate << " " << loan_amount << " " << years;
        }
    }
}

}  // namespace
