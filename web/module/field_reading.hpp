// The page's fields read as the console reads its input: each must hold
// exactly one number, white space around it allowed, and the rate must not be
// negative; the years to repay within must be a whole number from 1 to the
// table's cap. A field that does not says what to do about it, in the page's
// words. The amounts are not judged further: any double the console takes,
// infinities of the projection included, goes on to the projection.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace loan::page {

struct field_texts {
    std::string_view rate;
    std::string_view loan;
    std::string_view payment;
    std::string_view within;  // the years to repay within
};

struct field_reading {
    // "number", "empty" (nothing but white space) or "bad".
    std::string_view state;
    double value = 0;
    std::string message;     // empty for a good number
    std::string_view token;  // the number as typed, without the white space around it
};

struct projection_inputs {
    double rate;
    double loan_amount;
    double payment_amount;
    int within_years;
    // The rate as typed: the page and the CSV name it so, since a rate of
    // 0.125 % rounded to cents would read 0.13.
    std::string_view rate_text;
};

struct field_readings {
    std::array<field_reading, 4> fields;  // rate, loan, payment, within
    // Present when all four hold numbers.
    std::optional<projection_inputs> inputs;
};

field_readings read_fields(const field_texts& texts);

}  // namespace loan::page
