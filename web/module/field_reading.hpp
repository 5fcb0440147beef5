// The page's three fields read as the console reads its input: each must hold
// exactly one number, white space around it allowed, and the rate must not be
// negative. A field that does not says what to do about it, in the page's
// words. The numbers are not judged further: any double the console takes,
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
};

struct field_reading {
    // "number", "empty" (nothing but white space) or "bad".
    std::string_view state;
    double value = 0;
    std::string message;  // empty for a good number
};

struct projection_inputs {
    double rate;
    double loan_amount;
    double payment_amount;
};

struct field_readings {
    std::array<field_reading, 3> fields;  // rate, loan, payment
    // Present when all three hold numbers.
    std::optional<projection_inputs> inputs;
};

field_readings read_fields(const field_texts& texts);

}  // namespace loan::page
