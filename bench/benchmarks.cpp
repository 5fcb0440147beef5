// What exactness costs: the software extended type against the x87 80-bit
// long double, per operation and per table, plus the number scanner and the
// amount text. Pairs named .../software and .../x87 are compared at the end.
#include <benchmark/benchmark.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "extended.hpp"
#include "memory_streams.hpp"
#include "number_scanner.hpp"
#include "projection.hpp"
#include "amount_text.hpp"
#include "x87_reference.hpp"

namespace {

constexpr std::size_t operand_count = 1024;

struct operands {
    std::vector<double> a;
    std::vector<double> b;
};

// Amounts and factors as the projection sees them: debts of a few thousand,
// yearly factors just above one.
const operands& sample_operands()
{
    static const operands values = [] {
        operands o;
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> debt(1.0, 100000.0);
        std::uniform_real_distribution<double> factor(1.0, 1.2);
        for (std::size_t i = 0; i < operand_count; ++i) {
            o.a.push_back(debt(random));
            o.b.push_back(factor(random));
        }
        return o;
    }();
    return values;
}

void multiply_round_software(benchmark::State& state)
{
    const operands& o = sample_operands();
    const loan::extended factor = loan::to_extended(1.05);
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            benchmark::DoNotOptimize(loan::to_double(loan::multiply(factor, loan::to_extended(o.a[i]))));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

void add_round_software(benchmark::State& state)
{
    const operands& o = sample_operands();
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            benchmark::DoNotOptimize(loan::to_double(loan::add(loan::to_extended(o.a[i]), loan::to_extended(o.b[i]))));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

// The same operations as a dependent chain, each result feeding the next, as
// in the projection's loops: latency rather than throughput.
void multiply_add_chain_software(benchmark::State& state)
{
    const loan::extended factor = loan::to_extended(1.05);
    const loan::extended payment = loan::to_extended(500.0);
    double debt = 10000.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            debt = loan::to_double(loan::multiply(factor, loan::to_extended(debt)));
            debt = loan::to_double(loan::subtract(loan::to_extended(debt), payment));
        }
        benchmark::DoNotOptimize(debt);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

void table_software(benchmark::State& state, double rate, double loan_amount, double payment)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(loan_amount);
        benchmark::DoNotOptimize(payment);
        for (int years = 4; years <= 10; ++years) {
            benchmark::DoNotOptimize(loan::project_row(rate, loan_amount, payment, years));
        }
    }
}

#ifdef LOAN_PROJECTION_HAVE_X87
void multiply_round_x87(benchmark::State& state)
{
    const operands& o = sample_operands();
    const long double factor = 1.05L;
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            benchmark::DoNotOptimize(static_cast<double>(factor * static_cast<long double>(o.a[i])));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

void add_round_x87(benchmark::State& state)
{
    const operands& o = sample_operands();
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            benchmark::DoNotOptimize(static_cast<double>(static_cast<long double>(o.a[i]) + o.b[i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

// The projection in plain long double, as a program relying on the x87 unit
// would write it: no volatile, so the compiler keeps values in registers and
// only the conversions to double touch memory. Checked against the software
// result before it is timed. Kept out of line, like the software projection,
// so that neither is specialised for the benchmark's constant inputs.
[[gnu::noinline]] loan::projection_row x87_row(double interest_rate, double loan_amount, double payment_amount, int study_years)
{
    const long double factor = static_cast<long double>(0.01) * interest_rate + 1.0L;
    double graduation_debt = 0.0;
    for (int i = 0; i < study_years; ++i) {
        graduation_debt = static_cast<double>(factor * (graduation_debt + static_cast<long double>(loan_amount)));
    }
    double debt = graduation_debt;
    int payment_years = 0;
    while (debt > 0 && payment_years < loan::max_payment_years) {
        debt = static_cast<double>(factor * debt);
        debt = static_cast<double>(debt - static_cast<long double>(payment_amount));
        ++payment_years;
    }
    return {study_years, graduation_debt, payment_years};
}

void multiply_add_chain_x87(benchmark::State& state)
{
    const long double factor = 1.05L;
    const long double payment = 500.0L;
    double debt = 10000.0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) {
            debt = static_cast<double>(factor * debt);
            debt = static_cast<double>(debt - payment);
        }
        benchmark::DoNotOptimize(debt);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

void table_x87(benchmark::State& state, double rate, double loan_amount, double payment)
{
    for (int years = 4; years <= 10; ++years) {
        const auto reference = x87_row(rate, loan_amount, payment, years);
        const auto software = loan::project_row(rate, loan_amount, payment, years);
        const auto checked = loan_test::x87_project_row(rate, loan_amount, payment, years);
        if (std::bit_cast<std::uint64_t>(reference.graduation_debt) != std::bit_cast<std::uint64_t>(software.graduation_debt) ||
            reference.payment_years != software.payment_years ||
            std::bit_cast<std::uint64_t>(checked.graduation_debt) != std::bit_cast<std::uint64_t>(software.graduation_debt)) {
            state.SkipWithError("the x87 reference and the software projection differ");
            return;
        }
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        benchmark::DoNotOptimize(loan_amount);
        benchmark::DoNotOptimize(payment);
        for (int years = 4; years <= 10; ++years) {
            benchmark::DoNotOptimize(x87_row(rate, loan_amount, payment, years));
        }
    }
}
#endif

void scan_typical_tokens(benchmark::State& state)
{
    std::string text;
    std::mt19937_64 random(11);
    while (text.size() < (1U << 20)) {
        text += std::to_string(random() % 100000) + "." + std::to_string(random() % 100) + (random() % 4 ? " " : "\r\n");
    }
    for (auto _ : state) {
        loan::byte_reader reader(loan_test::string_source(text));
        for (loan::scan_result r = loan::scan_number(reader); r.status == loan::scan_status::number;
             r = loan::scan_number(reader)) {
            benchmark::DoNotOptimize(r.value);
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void amount_text_typical(benchmark::State& state)
{
    const operands& o = sample_operands();
    for (auto _ : state) {
        for (std::size_t i = 0; i < operand_count; ++i) benchmark::DoNotOptimize(loan::amount_text(o.a[i]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(operand_count));
}

// The console report, and afterwards the time of each .../software benchmark
// over its .../x87 twin.
class ratio_reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, compare the medians.
        for (const Run& run : runs) {
            if (run.aggregate_name.empty() || run.aggregate_name == "median") {
                times_[run.run_name.str()] = run.GetAdjustedRealTime();
            }
        }
    }

    void print_ratios() const
    {
        std::printf("\nsoftware / x87 time:\n");
        for (const auto& [name, time] : times_) {
            const std::size_t at = name.rfind("/software");
            if (at == std::string::npos) continue;
            const auto twin = times_.find(name.substr(0, at) + "/x87");
            if (twin == times_.end()) continue;
            std::printf("  %-32s %.2f\n", name.substr(0, at).c_str(), time / twin->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

BENCHMARK(multiply_round_software)->Name("multiply_round/software");
BENCHMARK(add_round_software)->Name("add_round/software");
BENCHMARK(multiply_add_chain_software)->Name("multiply_subtract_chain/software");
BENCHMARK_CAPTURE(table_software, typical, 5.0, 1000.0, 500.0)->Name("table_typical/software");
BENCHMARK_CAPTURE(table_software, worst, 10.0, 1000.0, 100.0)->Name("table_worst_case/software");
#ifdef LOAN_PROJECTION_HAVE_X87
BENCHMARK(multiply_round_x87)->Name("multiply_round/x87");
BENCHMARK(add_round_x87)->Name("add_round/x87");
BENCHMARK(multiply_add_chain_x87)->Name("multiply_subtract_chain/x87");
BENCHMARK_CAPTURE(table_x87, typical, 5.0, 1000.0, 500.0)->Name("table_typical/x87");
BENCHMARK_CAPTURE(table_x87, worst, 10.0, 1000.0, 100.0)->Name("table_worst_case/x87");
#endif
BENCHMARK(scan_typical_tokens);
BENCHMARK(amount_text_typical);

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
