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
#include <string_view>

#include "projection_algorithm.hpp"

namespace loan::page {

enum class field_kind {
    decimal,  // any number the console reads
    whole,    // a whole number from `least` to `most`
};

// How the results name a field's value back: as typed (the rate: a rate of
// 0.125 % rounded to cents would read 0.13), as an amount to the cent, or as
// a whole number.
enum class field_display { as_typed, amount, whole };

struct field_definition {
    std::string_view key;      // the result's name for it, and the page's element id
    std::string_view address;  // its parameter in the page's address; a pinned field's is "pin_" before it
    field_kind kind;
    // Which part of the form it belongs to: "loan" (what the projection
    // takes) or "question" (what the page is asked besides).
    std::string_view group;
    std::string_view default_text;  // what the field holds when the address leaves it out
    std::string_view example_text;  // what it holds in the first visit's example
    // The least and most value a field takes: the rate is not negative, the
    // years to repay within lie from 1 to the cap; none for the amounts.
    double least;
    double most;
    field_display display;
    // Its column in the results CSV: the header, and the results column it
    // stands before (results.hpp); empty: at the start, in the fields' order.
    std::string_view csv_header;
    std::string_view csv_before;
    // The module's messages: for an empty field, for a value below `least`
    // and for one outside a whole field's range; "{least}" and "{most}" in a
    // message stand for the limits.
    std::string_view empty_message;
    std::string_view below_message;
    std::string_view range_message;
};

inline constexpr double no_limit = std::numeric_limits<double>::infinity();

inline constexpr std::array page_fields = {
    field_definition{.key = "rate",
                     .address = "rate",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "5",
                     .least = 0,
                     .most = no_limit,
                     .display = field_display::as_typed,
                     .csv_header = "Interest rate (%)",
                     .csv_before = "",
                     .empty_message = "Enter the interest rate in percent a year, such as 5.",
                     .below_message = "The interest rate cannot be negative: enter 0 or more.",
                     .range_message = ""},
    field_definition{.key = "loan",
                     .address = "loan",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "1000",
                     .least = -no_limit,
                     .most = no_limit,
                     .display = field_display::amount,
                     .csv_header = "Loan",
                     .csv_before = "",
                     .empty_message = "Enter the amount borrowed each study year, such as 1000.",
                     .below_message = "",
                     .range_message = ""},
    field_definition{.key = "payment",
                     .address = "payment",
                     .kind = field_kind::decimal,
                     .group = "loan",
                     .default_text = "",
                     .example_text = "500",
                     .least = -no_limit,
                     .most = no_limit,
                     .display = field_display::amount,
                     .csv_header = "Payment",
                     .csv_before = "",
                     .empty_message = "Enter the amount repaid each repayment year, such as 500.",
                     .below_message = "",
                     .range_message = ""},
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
                     .below_message = "",
                     .range_message = "Enter {least} to {most} years: the count stops at {most}."},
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
