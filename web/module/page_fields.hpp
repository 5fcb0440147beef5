// The page's input fields, listed once. The page builds its fields, its
// address, its summary and the results CSV's input columns from this list
// (the module's layout gives it), field_reading reads the fields by it, and
// the page passes the fields' texts in its order. An entry holds what the
// module needs of a field: its names, kind, default, limits, group and the
// module's messages about it; its label, hint and the words naming it are
// the page's (words.js). Adding a field is one entry here, its words and its
// tests. Leaves out how a field's value is used: projection_inputs names the
// values the projection takes.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

#include "payment_plan.hpp"
#include "projection_algorithm.hpp"
#include "written_number.hpp"

namespace loan::page {

enum class field_kind {
    decimal,  // any number the console reads
    whole,    // a whole number from `least` to `most`
    choice,   // one of the texts of `choices`
};

// How the results name a field's value back: as typed (the rate: a rate of
// 0.125 % rounded to cents would read 0.13; a choice), as an amount to the
// cent, or as a whole number.
enum class field_display { as_typed, amount, whole };

inline constexpr double no_limit = std::numeric_limits<double>::infinity();

// A whole field's most where a choice field sets it, and its unit: for that
// field's choice, the most, the unit its messages name (and its singular),
// how many of the unit make a year, and the choice in a message's words. A
// number may be written with one of the units after it ("6 months"), and is
// then counted in that unit: where the choice names another, it is counted
// again in the choice's unit where that makes a whole number. So the page
// keeps a number's own unit when the choice changes under it.
struct choice_limit {
    std::string_view choice;
    double most;
    std::string_view unit;
    std::string_view one;
    int per_year;
    std::string_view choice_words;
};

struct field_definition {
    std::string_view key;      // the result's name for it, and the page's element id
    std::string_view address;  // its parameter in the page's address; a pinned field's is "pin_" before it
    field_kind kind;
    // Which part of the form it belongs to: "loan" (what the projection
    // takes), "question" (what the page is asked besides) or "plan" (how
    // the loan is paid).
    std::string_view group;
    std::string_view default_text;  // what the field holds when the address leaves it out
    std::string_view example_text;  // what it holds in the first visit's example
    // The least and most value a field takes: the rate is not negative, the
    // years to repay within lie from 1 to the cap; none for the amounts.
    double least = -no_limit;
    double most = no_limit;
    // A choice field's texts.
    std::span<const std::string_view> choices = {};
    // A whole field whose most another field's choice sets: that field's
    // key, and the most for each of its choices (`most` stands where that
    // field holds none of them).
    std::string_view most_set_by = {};
    std::span<const choice_limit> most_by_choice = {};
    field_display display = field_display::as_typed;
    // What may stand around its number: a % after the rate, a currency
    // around an amount.
    number_unit unit = number_unit::none;
    // Its column in the results CSV: the header, and the results column it
    // stands before (results.hpp); empty: at the start, in the fields' order.
    std::string_view csv_header;
    std::string_view csv_before = {};
    // The module's messages: for an empty field, for a value below `least`,
    // for one outside a whole field's range or a choice not offered, and for
    // a whole field's value that is not whole. "{least}", "{most}" and
    // "{unit}" in a message stand for the limits and the unit.
    std::string_view empty_message;
    std::string_view below_message = {};
    std::string_view range_message = {};
    std::string_view whole_message = {};
};

inline constexpr std::array<std::string_view, 2> payments_a_year = {"1", "12"};
// In the order of interest_start's values.
inline constexpr std::array<std::string_view, 3> interest_starts = {"loan", "graduation", "repayment"};
// Grace lasts up to max_grace_years, counted in the plan's periods.
inline constexpr std::array<choice_limit, 2> grace_limits = {
    choice_limit{"1", max_grace_years, "years", "year", 1, "yearly payments"},
    choice_limit{"12", max_grace_years * 12, "months", "month", 12, "monthly payments"}};

inline constexpr std::array page_fields = {
    field_definition{.key = "rate",
                     .address = "rate",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "5",
                     .least = 0,
                     .unit = number_unit::percent,
                     .csv_header = "Interest rate (%)",
                     .empty_message = "Enter the interest rate in percent a year, such as 5.",
                     .below_message = "The interest rate cannot be negative: enter 0 or more."},
    field_definition{.key = "loan",
                     .address = "loan",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "1000",
                     .display = field_display::amount,
                     .unit = number_unit::currency,
                     .csv_header = "Loan amount",
                     .empty_message = "Enter the amount borrowed each study year, such as 1000."},
    field_definition{.key = "payment",
                     .address = "payment",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "500",
                     .display = field_display::amount,
                     .unit = number_unit::currency,
                     .csv_header = "Payment amount",
                     .empty_message = "Enter the amount repaid each repayment year, such as 500."},
    field_definition{.key = "within",
                     .address = "within",
                     .kind = field_kind::whole,
                     .group = "question",
                     .default_text = "10",
                     .example_text = "10",
                     .least = 1,
                     .most = max_payment_years,
                     .display = field_display::whole,
                     .csv_header = "Repaid within (years)",
                     .csv_before = "payment_needed",
                     .empty_message = "Enter the years to repay within, such as 10.",
                     .range_message = "Enter {least} to {most} years: the count stops at {most}.",
                     .whole_message = "Enter whole years, such as 10."},
    field_definition{.key = "per_year",
                     .address = "per_year",
                     .kind = field_kind::choice,
                     .group = "plan",
                     .default_text = "1",
                     .example_text = "1",
                     .choices = payments_a_year,
                     .csv_header = "Payments a year",
                     .empty_message = "Choose 1 or 12 payments a year.",
                     .range_message = "Choose 1 or 12 payments a year."},
    field_definition{.key = "interest_from",
                     .address = "interest_from",
                     .kind = field_kind::choice,
                     .group = "plan",
                     .default_text = "loan",
                     .example_text = "loan",
                     .choices = interest_starts,
                     .csv_header = "Interest from",
                     .empty_message = "Choose when interest starts: loan, graduation or repayment.",
                     .range_message = "Choose when interest starts: loan, graduation or repayment."},
    field_definition{.key = "grace",
                     .address = "grace",
                     .kind = field_kind::whole,
                     .group = "plan",
                     .default_text = "0",
                     .example_text = "0",
                     .least = 0,
                     .most = max_grace_years,
                     .most_set_by = "per_year",
                     .most_by_choice = grace_limits,
                     .display = field_display::whole,
                     .csv_header = "Grace periods",
                     .empty_message = "Enter the grace before the first payment, such as 0.",
                     .range_message = "Enter {least} to {most} {unit} of grace.",
                     .whole_message = "Enter whole {unit} of grace."},
    field_definition{.key = "from",
                     .address = "from",
                     .kind = field_kind::whole,
                     .group = "plan",
                     .default_text = "4",
                     .example_text = "4",
                     .least = 1,
                     .most = last_study_years,
                     .display = field_display::whole,
                     .csv_header = "Study lengths from",
                     .empty_message = "Enter the shortest length of study to show, such as 3.",
                     .range_message = "Enter {least} to {most} years of study.",
                     .whole_message = "Enter whole years of study, such as 3."},
};

inline constexpr std::size_t field_count = page_fields.size();

// Not constexpr: reached in a constant evaluation, it stops the compilation.
void no_such_field();

// A field's place in the list, by its key; a key not in the list does not
// compile.
consteval std::size_t field_index(std::string_view key)
{
    for (std::size_t i = 0; i < field_count; ++i) {
        if (page_fields[i].key == key) return i;
    }
    no_such_field();
    return field_count;
}

}  // namespace loan::page
