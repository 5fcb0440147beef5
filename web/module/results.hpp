// What the page shows for its read fields, as one JSON text: the fields'
// judgement and, when all of them hold numbers, the console's table, each
// row of the plan with its outcome and its cells (the results table's
// columns, listed once below), one row's schedule year by year with its
// totals, the model's first years in figures, and, when the page compares,
// each row's changes from the pinned fields' row; every row's balance at
// the end of each year beside it as doubles. Also the schedules, one row's
// periods and the results table as CSV. Every amount and difference is
// written by the program's own amount text; nothing here computes beyond
// the plan's rows, their figures and the payment solver, and each row is
// computed once a result.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exact_sum.hpp"
#include "field_reading.hpp"
#include "payment_plan.hpp"
#include "payment_solver.hpp"

namespace loan::page {

// How a row ends (payment_plan.hpp), by the names the page reads, in the
// enumeration's order; the module's layout gives the page this list.
inline constexpr std::array<std::string_view, 5> outcome_names = {"repaid", "nothing_owed", "never_falls", "not_repaid",
                                                                  "infinite"};

// The payment solver's outcomes (payment_solver.hpp) by the names the page
// reads, in that enumeration's order.
inline constexpr std::array<std::string_view, 3> needed_payment_names = {"payment", "nothing_owed", "no_payment"};

// Everything a row of the results comes to: its course, its figures, the
// payment that repays it within the years asked, and the fields it is for.
struct row_results {
    const field_readings* read;
    payment_plan plan;
    plan_row row;
    plan_figures figures;
    payment_within needed;  // its periods are the plan's repayment periods
};

// How the page shows a column's cells, and what a comparison takes of them.
enum class column_kind {
    text,     // words or a whole number, as the CSV writes it; not compared
    amount,   // an amount, exact; compared by its exact difference
    periods,  // the count of repayment periods; compared by the difference of the times
    payment,  // the payment that repays within the years asked, or why none does; compared where both have one
};

inline constexpr std::array<std::string_view, 4> column_kind_names = {"text", "amount", "periods", "payment"};

// A column of the results: its key (the row's cell in the result, and the
// page's data-field with "-" for "_"), its CSV header, whether the page's
// table shows it (every column is in the CSV, in this order), and its value:
// `amount` for an amount column, `text` for a text column; the periods and
// payment columns take theirs from the row's course and payment.
struct results_column {
    std::string_view key;
    std::string_view csv_header;
    bool on_page;
    column_kind kind;
    exact_sum (*amount)(const row_results&) = nullptr;
    std::string (*text)(const row_results&) = nullptr;
};

extern const std::span<const results_column> results_columns;

// A line of a schedule: a year of a row's timeline, or a period after
// graduation, with its figures.
struct schedule_line {
    int number;      // the year from the first year of study, or the period from graduation, from 1
    double balance;  // at its end, as shown
    bool study;      // a study year, with its loan
    bool paid;       // a payment falls in it
    plan_year_figures figures;
};

// A column of a schedule: its key (the line's field in the result), its CSV
// header, its text for a line, and whether a schedule's totals sum it (the
// amounts of a line, not its number or balance). The schedules' CSV begins
// with the study years.
struct schedule_column {
    std::string_view key;
    std::string_view csv_header;
    std::string (*text)(const schedule_line& line);
    bool summed = false;
};

extern const std::span<const schedule_column> schedule_columns;

struct result_content {
    std::string text;
    std::vector<double> balances;  // every row's balances at the end of each year, rows one after another
};

// The result's JSON and balances; the schedule is that of
// `chosen_study_years`, or of the first row for a choice out of range.
// `pinned`, when not null, holds the fields the page compares with.
result_content compute_result(const field_readings& read, const field_readings* pinned, int chosen_study_years);

// Every row's schedule year by year as CSV (RFC 4180, CR LF line ends, a
// header line, the inputs and the plan's options on every line); empty when
// a field does not hold a number.
std::string schedules_csv(const field_readings& read);

// The schedule of `study_years` period by period after graduation, the study
// years first, as CSV, the same way, and a last line of the exact totals of
// its lines; empty when a field does not hold a number or no row has those
// study years.
std::string periods_csv(const field_readings& read, int study_years);

// The same periods as JSON: {"study_years":..,"rows":[{"year":..,...}],
// "totals":{...}} where "year" names the period and the totals are the exact
// sums of the periods' summed columns (a column's total is empty where no
// period has a figure in it); {} when there is no such row.
std::string periods_json(const field_readings& read, int study_years);

// The results table as CSV, the same way: each row's every column.
std::string results_csv(const field_readings& read);

}  // namespace loan::page
