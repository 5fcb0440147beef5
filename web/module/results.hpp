// What the page shows for its read fields, as one JSON text: the fields'
// judgement and, when all of them hold numbers, the console's table, each
// row's outcome, figures and the payment that repays it within the years
// asked, one row's schedule with its totals, the first study year and the
// first repayment year of that row in figures, and, when the page compares,
// each row's differences from the pinned fields' row; every row's balances
// beside it as doubles. Every amount and difference is written by the
// program's own amount text; nothing here computes beyond the projection,
// its schedule figures, the payment solver and the scenario comparison.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "field_reading.hpp"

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

// The results table as CSV, the same way: each row with the inputs, its
// figures and the payment that repays it within the years asked.
std::string results_csv(const field_readings& read);

}  // namespace loan::page
