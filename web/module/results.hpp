// What the page shows for its read fields, as one JSON text: the fields'
// judgement and, when all of them hold numbers, the console's table, each
// row's outcome and its cells (the results table's columns, listed once
// below), one row's schedule with its totals, the first study year and the
// first repayment year of that row in figures, and, when the page compares,
// each row's differences from the pinned fields' row; every row's balances
// beside it as doubles. Also the schedules and the results table as CSV.
// Every amount and difference is written by the program's own amount text;
// nothing here computes beyond the projection, its schedule figures and the
// payment solver, and each row's schedule is computed once a result.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exact_sum.hpp"
#include "field_reading.hpp"
#include "payment_solver.hpp"
#include "projection.hpp"
#include "scenario_comparison.hpp"

namespace loan::page {

// How a row ends, for the words under the table and the chart:
//   repaid: the last payment leaves a balance of zero or less;
//   nothing_owed: nothing is owed at graduation, so nothing is repaid;
//   never_falls: the first repayment year leaves the balance no lower, the
//     payment is no more than the year's interest, and (each year being
//     monotone in the balance) no later year leaves it lower either;
//   not_repaid: the balance falls, but is still positive after the cap;
//   infinite: a balance passes the largest double and becomes +INF or -INF.
enum class outcome { repaid, nothing_owed, never_falls, not_repaid, infinite };

// The outcomes' names as the page reads them, in the enumeration's order;
// the module's layout gives the page this list.
inline constexpr std::array<std::string_view, 5> outcome_names = {"repaid", "nothing_owed", "never_falls", "not_repaid",
                                                                  "infinite"};

// The payment solver's outcomes (payment_solver.hpp) by the names the page
// reads, in that enumeration's order.
inline constexpr std::array<std::string_view, 3> needed_payment_names = {"payment", "nothing_owed", "no_payment"};

// Everything a row of the results comes to: its figures (the table's row and
// its schedule's totals), how it ends, its first repayment year's interest
// and the payment that repays it within the years asked; the fields it is
// for.
struct row_results {
    const field_readings* read;
    row_figures figures;
    outcome end;
    payment_within needed;
};

// How the page shows a column's cells, and what a comparison takes of them.
enum class column_kind {
    text,     // words or a whole number, as the CSV writes it; not compared
    amount,   // an amount, exact; compared by its exact difference
    periods,  // the count of repayment years; compared by the difference of the counts
    payment,  // the payment that repays within the years asked, or why none does; compared where both have one
};

inline constexpr std::array<std::string_view, 4> column_kind_names = {"text", "amount", "periods", "payment"};

// A column of the results: its key (the row's cell in the result, and the
// page's data-field with "-" for "_"), its CSV header, whether the page's
// table shows it (every column is in the CSV, in this order), and its value:
// `amount` for an amount column, `text` for a text column; the periods and
// payment columns take theirs from the row's figures and payment.
struct results_column {
    std::string_view key;
    std::string_view csv_header;
    bool on_page;
    column_kind kind;
    exact_sum (*amount)(const row_results&) = nullptr;
    std::string (*text)(const row_results&) = nullptr;
};

extern const std::span<const results_column> results_columns;

// A column of a schedule, year by year: its key (the year's field in the
// result), its CSV header and the text of a year (an index, 0 for the first)
// in it. The schedules' CSV begins with the study years.
struct schedule_column {
    std::string_view key;
    std::string_view csv_header;
    std::string (*text)(const row_schedule& schedule, int year, const projection_inputs& inputs);
};

extern const std::span<const schedule_column> schedule_columns;

struct result_content {
    std::string text;
    std::vector<double> balances;  // every row's balances year by year, rows one after another
};

// The result's JSON and balances; the schedule is that of
// `chosen_study_years`, or of the first row for a choice out of range.
// `pinned`, when not null, holds the fields the page compares with.
result_content compute_result(const field_readings& read, const field_readings* pinned, int chosen_study_years);

// Every row's schedule as CSV (RFC 4180, CR LF line ends, a header line);
// empty when a field does not hold a number.
std::string schedules_csv(const field_readings& read);

// The results table as CSV, the same way: each row's every column.
std::string results_csv(const field_readings& read);

}  // namespace loan::page
