// What exactness costs. Every input is made at run time from a seeded
// generator (the compiler sees none of it), varies as real input does, and
// every timed result is checked once, before timing, against an independent
// reference; a benchmark whose results differ stops with an error. Times are
// processor time (the CPU column); pairs named .../software or .../fused and
// .../x87 are compared at the end.
//
//   table/...           the seven rows of a table, over a varied mix of
//                       scenarios, per table
//   repayment_year/...  the repayment loops alone, per repayment year: a
//                       dependent chain of multiply, round, subtract, round
//   scan/...            the number scanner on typical and on long, hard tokens
//   amount_text         an amount's text, per amount
//   payments_within/... the payments that repay every row of a table within
//                       N years, per table: on the fastest path, and on the
//                       integer path as WebAssembly runs it, with the
//                       payments tried and the repayment years run per row
//   plan_row/monthly_capped   a monthly plan's row of 10 study years and all
//                       1200 repayment periods (the payment below the first
//                       month's interest), per row: on the integer path, as
//                       always
//   plan_row/monthly_capped_with_extras  the same rows with an extra and a
//                       one-off payment, and what the page adds for them:
//                       the row without the extras, both rows' figures and
//                       what the extras save, per row
//   plan_payment/monthly_100_years/...  the payment that repays a monthly
//                       plan's row within 100 years, per row: on the fastest
//                       path and on the integer path, with the payments
//                       tried and the periods run per row; and with the
//                       extras, on the integer path
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "amount_text.hpp"
#include "bits.hpp"
#include "exact_reference.hpp"
#include "memory_streams.hpp"
#include "number_scanner.hpp"
#include "payment_ladder.hpp"
#include "payment_plan.hpp"
#include "payment_solver.hpp"
#include "plan_reference.hpp"
#include "projection.hpp"
#include "projection_testing.hpp"

#if LDBL_MANT_DIG == 64
#include "x87_projection.hpp"
#define LOAN_PROJECTION_BENCH_X87 1
#endif

namespace {

struct scenario {
    double rate;
    double loan;
    double payment;
};

// As bench/scenarios.sh makes them: rates of 0 to 12 % and loans of 500 to
// 20,000 in cents, payments of 0.3 to 4 times the loan, so that rows end
// anywhere from the first repayment year to the cap.
const std::vector<scenario>& scenarios()
{
    static const std::vector<scenario> all = [] {
        std::mt19937_64 random(20261215);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::vector<scenario> s;
        for (int i = 0; i < 1024; ++i) {
            const double rate = std::floor(unit(random) * 1201) / 100;
            const double loan = std::floor(50000 + unit(random) * 1950000) / 100;
            const double payment =
                std::floor(loan * std::exp(std::log(0.3) + unit(random) * std::log(4 / 0.3)) * 100) / 100;
            s.push_back({rate, loan, payment});
        }
        return s;
    }();
    return all;
}

using loan_test::bits_of;

// A digest of rows, so that every timed result counts and can be checked.
std::uint64_t digest(std::uint64_t sum, const loan::projection_rows& rows)
{
    for (const loan::projection_row& row : rows) {
        sum = (sum ^ bits_of(row.graduation_debt)) * 0x100000001B3U + static_cast<std::uint64_t>(row.payment_years);
    }
    return sum;
}

// The digest of all scenarios' tables by the exact reference, and the number
// of repayment years they run.
struct reference_tables {
    std::uint64_t digest;
    std::int64_t repayment_years;
};

const reference_tables& reference()
{
    static const reference_tables tables = [] {
        reference_tables t{0, 0};
        for (const scenario& s : scenarios()) {
            loan::projection_rows rows{};
            for (int row = 0; row < loan::table_rows; ++row) {
                rows[static_cast<std::size_t>(row)] =
                    loan_test::reference_project_row(s.rate, s.loan, s.payment, loan::first_study_years + row);
                t.repayment_years += rows[static_cast<std::size_t>(row)].payment_years;
            }
            t.digest = digest(t.digest, rows);
        }
        return t;
    }();
    return tables;
}

template <typename Table>
void run_tables(benchmark::State& state, Table table)
{
    std::uint64_t sum = 0;
    for (const scenario& s : scenarios()) sum = digest(sum, table(s));
    if (sum != reference().digest) {
        state.SkipWithError("the tables differ from the exact reference");
        return;
    }
    for (auto _ : state) {
        sum = 0;
        for (const scenario& s : scenarios()) sum = digest(sum, table(s));
        benchmark::DoNotOptimize(sum);
    }
    if (sum != reference().digest) state.SkipWithError("the timed tables differ from the exact reference");
    const auto count = static_cast<std::int64_t>(scenarios().size());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["years_per_table"] = static_cast<double>(reference().repayment_years) / static_cast<double>(count);
}

using loan::testing::arithmetic_path;

void table_software(benchmark::State& state, arithmetic_path path)
{
    run_tables(state,
               [path](const scenario& s) { return loan::testing::project_table_by(path, s.rate, s.loan, s.payment); });
}

// The repayment loops alone: the graduation debts of every row, worked out
// once, then timed per repayment year, every year run (no early end), so that
// this measures one year's arithmetic. The chain is the projection's own, each
// year depending on the year before, and never a fixed point.
struct repayment_case {
    std::optional<loan::fused_terms> fused;
    loan::integer_terms exact;
    double rate;
    double debt;
    double payment;
    int years;  // every year run, to the end or the cap
};

int reference_years_to_the_end(const loan::extended& factor, double debt, double payment)
{
    const auto store = [](const loan::extended& x) {
        return loan_test::reference_to_extended(loan_test::reference_to_double(x));
    };
    loan::extended balance = loan_test::reference_to_extended(debt);
    int years = 0;
    while (loan_test::reference_to_double(balance) > 0 && years < loan::max_payment_years) {
        balance = store(loan_test::reference_multiply(factor, balance));
        balance = store(loan_test::reference_subtract(balance, loan_test::reference_to_extended(payment)));
        ++years;
    }
    return years;
}

const std::vector<repayment_case>& repayment_cases()
{
    static const std::vector<repayment_case> cases = [] {
        std::vector<repayment_case> c;
        for (const scenario& s : scenarios()) {
            const loan::integer_terms exact = loan::integer_terms_of(s.rate, s.loan, s.payment);
            for (int row = 0; row < loan::table_rows; ++row) {
                const loan::projection_row r =
                    loan_test::reference_project_row(s.rate, s.loan, s.payment, loan::first_study_years + row);
                c.push_back({loan::fused_terms_of(exact), exact, s.rate, r.graduation_debt, s.payment,
                             reference_years_to_the_end(exact.factor, r.graduation_debt, s.payment)});
            }
        }
        return c;
    }();
    return cases;
}

template <typename Loop>
void run_repayments(benchmark::State& state, Loop loop)
{
    std::int64_t years = 0;
    for (const repayment_case& c : repayment_cases()) {
        if (loop(c) != c.years) {
            state.SkipWithError("the repayment years differ from the exact reference");
            return;
        }
        years += c.years;
    }
    for (auto _ : state) {
        int total = 0;
        for (const repayment_case& c : repayment_cases()) total += loop(c);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * years);
}

constexpr loan::repayment_end every_year = loan::repayment_end::after_every_year;

void repayment_year_integer(benchmark::State& state)
{
    run_repayments(state, [](const repayment_case& c) {
        return loan::testing::payment_years_by(arithmetic_path::integer, c.rate, c.debt, c.payment, every_year);
    });
}

void repayment_year_fused(benchmark::State& state)
{
    if (!loan::fused_path_available()) {
        state.SkipWithError("no fused multiply-add path on this machine");
        return;
    }
    run_repayments(state, [](const repayment_case& c) {
        return loan::testing::fused_payment_years(c.fused.value(), c.debt, every_year);
    });
    // How many of these years the integer path does again, per million.
    std::int64_t years = 0;
    std::int64_t redone = 0;
    for (const repayment_case& c : repayment_cases()) {
        double debt = c.debt;
        for (int year = 0; year < c.years; ++year, ++years) {
            if (!loan::testing::fused_repayment_year_decided(*c.fused, debt)) ++redone;
            debt = loan::testing::fused_repayment_year(*c.fused, debt);
        }
    }
    state.counters["redone_per_million"] = 1e6 * static_cast<double>(redone) / static_cast<double>(years);
}

#ifdef LOAN_PROJECTION_BENCH_X87
void table_x87(benchmark::State& state)
{
    run_tables(state, [](const scenario& s) { return loan_x87::project_table(s.rate, s.loan, s.payment); });
}

void repayment_year_x87(benchmark::State& state)
{
    run_repayments(state, [](const repayment_case& c) {
        const long double factor = loan_x87::yearly_factor(c.rate);
        return loan::count_repayment_periods(
            [factor, &c](double debt) { return loan_x87::repayment_year(factor, debt, c.payment); }, c.debt,
            every_year);
    });
}
#endif

// Scans every token of `text` and checks each value against strtod, which
// rounds correctly in glibc, once before timing.
void run_scan(benchmark::State& state, const std::string& text)
{
    std::vector<double> expected;
    for (std::size_t at = text.find_first_not_of(" \r\n"); at != std::string::npos;) {
        const std::size_t end = text.find_first_of(" \r\n", at);
        expected.push_back(std::strtod(text.substr(at, end - at).c_str(), nullptr));
        at = text.find_first_not_of(" \r\n", end);
    }
    const auto scan_all = [&text](std::vector<double>* values) {
        loan::byte_reader reader(loan_test::string_source(text));
        std::size_t count = 0;
        for (loan::scan_result r = loan::scan_number(reader); r.status == loan::scan_status::number;
             r = loan::scan_number(reader)) {
            if (values != nullptr) values->push_back(r.value);
            benchmark::DoNotOptimize(r.value);
            ++count;
        }
        return count;
    };
    std::vector<double> values;
    scan_all(&values);
    if (values.size() != expected.size()) {
        state.SkipWithError("the scanner stopped early");
        return;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (bits_of(values[i]) != bits_of(expected[i])) {
            state.SkipWithError("a scanned value differs from strtod");
            return;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(scan_all(nullptr));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// Amounts as people type them: up to five whole digits and up to two
// decimals, separated by spaces and CR LF (the same text as the first
// benchmark of this program had, so that figures compare across versions).
void scan_typical(benchmark::State& state)
{
    std::mt19937_64 random(11);
    std::string text;
    while (text.size() < (1U << 20)) {
        text += std::to_string(random() % 100000) + "." + std::to_string(random() % 100) +
                (random() % 4 != 0 ? " " : "\r\n");
    }
    run_scan(state, text);
}

// Tokens the fast paths cannot take: 25 to 40 digits, exponents far from zero,
// and exact halfway points between doubles hundreds of digits long.
void scan_long_and_hard(benchmark::State& state)
{
    std::mt19937_64 random(12);
    std::string text;
    const std::string halfway_to_subnormal =
        "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989"
        "8282347722858865463328355177969898199387398005390939063150356595155702263922908583924491051844359318028499"
        "3653615250031937045767824921936562366986365848075700158576926990370631192827955855133292783433840935197801"
        "5531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761"
        "9305775067401763246736009689513405355374585166611342237666786041621596804619144672918403005300575308490487"
        "6539171138659164623952491262365388187963623937328042389101867234849766823508986338858792562830275599565752"
        "4455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327"
        "667236328125e-324";
    while (text.size() < (1U << 20)) {
        switch (random() % 3) {
        case 0: {
            std::string digits;
            for (std::size_t n = 25 + random() % 16; n > 0; --n)
                digits.push_back(static_cast<char>('0' + random() % 10));
            text += digits.substr(0, 5) + "." + digits.substr(5);
            break;
        }
        case 1:
            text += std::to_string(1 + random() % 99999) + "e" + std::to_string(static_cast<int>(random() % 600) - 300);
            break;
        default:
            text += halfway_to_subnormal;
            break;
        }
        text += " ";
    }
    run_scan(state, text);
}

// Debts of everyday size, each text checked first against std::to_chars,
// which writes the exact value rounded to cents.
void amount_text_typical(benchmark::State& state)
{
    std::vector<double> amounts;
    for (const scenario& s : scenarios()) amounts.push_back(s.loan * 7.3);
    for (const double a : amounts) {
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, a, std::chars_format::fixed, 2).ptr;
        if (loan::amount_text(a).view() != std::string_view(expected, end)) {
            state.SkipWithError("an amount text differs from std::to_chars");
            return;
        }
    }
    for (auto _ : state) {
        for (const double a : amounts) benchmark::DoNotOptimize(loan::amount_text(a));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(amounts.size()));
}

// What must be paid to be done in N years, for every row of a table: the
// benchmarks' loans and rates with N from 1 to 100. Each row's payment is
// checked once against the exact reference: it repays within N years, and a
// cent less (a double less from 2^46 on) does not.
struct payment_case {
    double rate;
    double loan;
    int years;
};

const std::vector<payment_case>& payment_cases()
{
    static const std::vector<payment_case> all = [] {
        std::mt19937_64 random(20261216);
        std::vector<payment_case> c;
        for (std::size_t i = 0; i < 256; ++i) {
            const scenario& s = scenarios()[i];
            c.push_back({s.rate, s.loan, 1 + static_cast<int>(random() % 100)});
        }
        return c;
    }();
    return all;
}

bool reference_repays_within(const payment_case& c, double payment, int study_years)
{
    const std::vector<loan_test::reference_year> years =
        loan_test::reference_schedule(c.rate, c.loan, payment, study_years);
    return static_cast<int>(years.size()) - study_years <= c.years && !(years.back().balance > 0);
}

bool payments_match_the_reference(const payment_case& c, const loan::testing::payments_within& payments)
{
    for (int row = 0; row < loan::table_rows; ++row) {
        const loan::payment_within p = payments[static_cast<std::size_t>(row)];
        if (p.outcome != loan::payment_outcome::payment) return false;  // every debt here is positive and finite
        const double below = p.payment > 0x1p46 ? std::nextafter(p.payment, 0.0)
                                                : static_cast<double>(std::llround(p.payment * 100) - 1) / 100;
        if (!reference_repays_within(c, p.payment, loan::first_study_years + row) ||
            reference_repays_within(c, below, loan::first_study_years + row)) {
            return false;
        }
    }
    return true;
}

template <typename Solve>
void run_payments(benchmark::State& state, Solve solve)
{
    for (const payment_case& c : payment_cases()) {
        if (!payments_match_the_reference(c, solve(c))) {
            state.SkipWithError("a payment is not the smallest by the exact reference");
            return;
        }
    }
    for (auto _ : state) {
        for (const payment_case& c : payment_cases()) benchmark::DoNotOptimize(solve(c));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(payment_cases().size()));
}

void payments_fastest(benchmark::State& state)
{
    run_payments(
        state, [](const payment_case& c) { return loan::testing::payments_to_repay_within(c.rate, c.loan, c.years); });
}

void payments_integer(benchmark::State& state)
{
    loan::testing::payment_search_cost cost;
    const auto solve = [&cost](const payment_case& c) {
        loan::testing::payments_within payments{};
        for (int row = 0; row < loan::table_rows; ++row) {
            payments[static_cast<std::size_t>(row)] =
                loan::testing::payment_on_integer_path(c.rate, c.loan, loan::first_study_years + row, c.years, cost);
        }
        return payments;
    };
    run_payments(state, solve);
    // What one row's search costs, from one pass over the cases.
    cost = {};
    int most_years = 0;
    for (const payment_case& c : payment_cases()) {
        const int before = cost.years_run;
        solve(c);
        most_years = std::max(most_years, cost.years_run - before);
    }
    const auto rows = static_cast<double>(payment_cases().size() * loan::table_rows);
    state.counters["payments_per_row"] = cost.payments_tried / rows;
    state.counters["years_per_row"] = cost.years_run / rows;
    state.counters["most_years_per_table"] = most_years;
}

// Monthly plans on the benchmarks' rates (at least 1 %) and loans: interest
// from the loan, ten study years, no grace; a payment of half the first
// month's interest, so that every row runs all 1200 periods.
struct plan_case {
    double rate;
    double loan;
    double payment;
    double repayment_start;
};

constexpr loan::payment_plan monthly_plan{12, loan::interest_start::loan, 0};
constexpr int plan_study_years = 10;

const std::vector<plan_case>& plan_cases()
{
    static const std::vector<plan_case> all = [] {
        std::vector<plan_case> c;
        for (std::size_t i = 0; i < 256; ++i) {
            const scenario& s = scenarios()[i];
            const double rate = std::max(s.rate, 1.0);
            const double start = loan::plan_row_of(rate, s.loan, 0.0, monthly_plan, plan_study_years).repayment_start;
            c.push_back({rate, s.loan, std::floor(start * rate / 1200 / 2 * 100) / 100, start});
        }
        return c;
    }();
    return all;
}

const loan_test::plan_options reference_monthly_plan{12, loan_test::interest_start::loan, 0, plan_study_years};

// The same rows with extras: a quarter of the first month's interest more
// with every payment, and a hundredth of the balance at once in the twelfth
// month, which leave every row still running all 1200 periods.
loan::payment_plan with_extras(const plan_case& c)
{
    loan::payment_plan plan = monthly_plan;
    plan.extra = std::floor(c.repayment_start * c.rate / 1200 / 4 * 100) / 100;
    plan.lump = std::floor(c.repayment_start) / 100;
    plan.lump_at = 12;
    return plan;
}

loan_test::plan_options reference_options(const loan::payment_plan& plan)
{
    loan_test::plan_options options = reference_monthly_plan;
    options.extra = plan.extra;
    options.lump = plan.lump;
    options.lump_at = plan.lump_at;
    return options;
}

// Whether the row runs to the cap with every year's balance the plan
// reference's, bit for bit.
bool capped_as_the_reference(const plan_case& c, const loan::payment_plan& plan)
{
    const loan::plan_row row = loan::plan_row_of(c.rate, c.loan, c.payment, plan, plan_study_years);
    const loan_test::plan_course course =
        loan_test::reference_plan_course(reference_options(plan), {c.rate, c.loan, c.payment}, plan_study_years);
    bool same = row.periods == loan::repayment_cap(plan) && row.periods == static_cast<int>(course.repayment.size()) &&
                bits_of(row.still_owed) == bits_of(course.repayment.back().balance);
    for (int year = plan_study_years; same && year < row.years; ++year) {
        const auto last_period = static_cast<std::size_t>((year - plan_study_years + 1) * 12 - 1);
        same = bits_of(loan::year_at(row, year).balance) == bits_of(course.repayment[last_period].balance);
    }
    return same;
}

// Each row checked once against the plan reference: every period's balance,
// bit for bit.
void plan_row_monthly_capped(benchmark::State& state)
{
    for (const plan_case& c : plan_cases()) {
        if (!capped_as_the_reference(c, monthly_plan)) {
            state.SkipWithError("a plan's row differs from the plan reference, or is not capped");
            return;
        }
    }
    for (auto _ : state) {
        for (const plan_case& c : plan_cases()) {
            benchmark::DoNotOptimize(loan::plan_row_of(c.rate, c.loan, c.payment, monthly_plan, plan_study_years));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plan_cases().size()));
}

// With extras, what the page computes for a row: the row and its figures,
// the row without the extras and its figures, and what the extras save.
void plan_row_monthly_capped_with_extras(benchmark::State& state)
{
    for (const plan_case& c : plan_cases()) {
        if (!capped_as_the_reference(c, with_extras(c))) {
            state.SkipWithError("a plan's row with extras differs from the plan reference, or is not capped");
            return;
        }
    }
    for (auto _ : state) {
        for (const plan_case& c : plan_cases()) {
            const loan::payment_plan plan = with_extras(c);
            const loan::plan_row row = loan::plan_row_of(c.rate, c.loan, c.payment, plan, plan_study_years);
            const loan::plan_row without =
                loan::plan_row_of(c.rate, c.loan, c.payment, loan::without_extras(plan), plan_study_years);
            benchmark::DoNotOptimize(
                loan::saving_of(row, loan::figures_of(row, c.loan), without, loan::figures_of(without, c.loan)));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plan_cases().size()));
}

// Each payment checked once against the plan reference: with it the row is
// repaid within 100 years of months, with the rung below it is not.
template <typename Plan, typename Solve>
void run_plan_payments(benchmark::State& state, Plan plan_of, Solve solve)
{
    const auto periods_within = [&plan_of](const plan_case& c, double payment) {
        return loan_test::reference_plan_periods_within(
            loan_test::reference_plan_course(reference_options(plan_of(c)), {c.rate, c.loan, payment},
                                             plan_study_years),
            12, loan::max_payment_years);
    };
    for (const plan_case& c : plan_cases()) {
        const loan::payment_within p = solve(plan_of(c), c);
        if (p.outcome != loan::payment_outcome::payment || periods_within(c, p.payment) != p.periods ||
            periods_within(c, loan_test::payment_below(p.payment)) != -1) {
            state.SkipWithError("a plan's payment is not the smallest by the plan reference");
            return;
        }
    }
    for (auto _ : state) {
        for (const plan_case& c : plan_cases()) benchmark::DoNotOptimize(solve(plan_of(c), c));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(plan_cases().size()));
}

loan::payment_plan plain_plan(const plan_case& /*c*/) { return monthly_plan; }

void plan_payment_fastest(benchmark::State& state)
{
    run_plan_payments(state, plain_plan, [](const loan::payment_plan& plan, const plan_case& c) {
        return loan::plan_payment_to_repay_within(c.rate, plan, c.repayment_start, loan::max_payment_years);
    });
}

// On the integer path, with the payments tried and the periods run a row.
template <typename Plan>
void plan_payment_integer(benchmark::State& state, Plan plan_of)
{
    loan::testing::payment_search_cost cost;
    const auto solve = [&cost](const loan::payment_plan& plan, const plan_case& c) {
        return loan::testing::plan_payment_on_integer_path(c.rate, plan, c.repayment_start, loan::max_payment_years,
                                                           cost);
    };
    run_plan_payments(state, plan_of, solve);
    cost = {};
    for (const plan_case& c : plan_cases()) solve(plan_of(c), c);
    const auto rows = static_cast<double>(plan_cases().size());
    state.counters["payments_per_row"] = cost.payments_tried / rows;
    state.counters["periods_per_row"] = cost.years_run / rows;
}

// The console report, and afterwards the processor time of each software
// benchmark over its x87 twin.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.aggregate_name.empty() || run.aggregate_name == "median") {
                times_[run.run_name.str()] = run.GetAdjustedCPUTime();
            }
        }
    }

    void print_ratios() const
    {
        std::printf("\nprocessor time over the x87 unit's:\n");
        for (const auto& [name, time] : times_) {
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos || name.substr(slash) == "/x87") continue;
            const auto twin = times_.find(name.substr(0, slash) + "/x87");
            if (twin == times_.end()) continue;
            std::printf("  %-32s %.2f\n", name.c_str(), time / twin->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK_CAPTURE(table_software, integer, arithmetic_path::integer)->Name("table/integer");
BENCHMARK_CAPTURE(table_software, fused, arithmetic_path::fused)->Name("table/fused");
BENCHMARK(repayment_year_integer)->Name("repayment_year/integer");
BENCHMARK(repayment_year_fused)->Name("repayment_year/fused");
#ifdef LOAN_PROJECTION_BENCH_X87
BENCHMARK(table_x87)->Name("table/x87");
BENCHMARK(repayment_year_x87)->Name("repayment_year/x87");
#endif
BENCHMARK(scan_typical)->Name("scan/typical");
BENCHMARK(scan_long_and_hard)->Name("scan/long_and_hard");
BENCHMARK(amount_text_typical)->Name("amount_text");
BENCHMARK(payments_fastest)->Name("payments_within/fastest");
BENCHMARK(payments_integer)->Name("payments_within/integer");
BENCHMARK(plan_row_monthly_capped)->Name("plan_row/monthly_capped");
BENCHMARK(plan_row_monthly_capped_with_extras)->Name("plan_row/monthly_capped_with_extras");
BENCHMARK(plan_payment_fastest)->Name("plan_payment/monthly_100_years/fastest");
BENCHMARK_CAPTURE(plan_payment_integer, plain, plain_plan)->Name("plan_payment/monthly_100_years/integer");
BENCHMARK_CAPTURE(plan_payment_integer, with_extras, with_extras)
    ->Name("plan_payment/monthly_100_years_with_extras/integer");

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
