// The page's fields read as the student writes numbers (written_number.hpp),
// then as the console reads its input: each must hold exactly one number,
// white space around it allowed, within its field's limits (page_fields.hpp):
// the rate not negative, the years to repay within a whole number from 1 to
// the table's cap; a choice one of its texts; a count whose unit a choice
// sets (the grace, in the plan's periods) with that unit or another after it,
// counted again in the choice's unit only where the count comes out whole. A field that does not says what
// to do about it, in the page's words. The amounts are not judged further:
// any double the console takes, infinities of the projection included, goes
// on to the projection.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "page_fields.hpp"
#include "written_number.hpp"

namespace loan::page {

enum class field_state {
    number,   // the field holds a number within its limits
    empty,    // nothing but white space
    invalid,  // anything else: the message says what to do
};

// The states by the names the result gives them, in the enumeration's order.
inline constexpr std::array<std::string_view, 3> field_state_names = {"number", "empty", "invalid"};

struct field_reading {
    field_state state = field_state::empty;
    double value = 0;
    std::string message;  // empty for a number
    // For a number, the plain text the scanner read (the choice, for a
    // choice field): what the results name; a number written in another
    // unit than the field's choice names (page_fields.hpp), that number in
    // the choice's unit.
    std::string token;
};

// The fields' texts, in the order of page_fields.
using field_texts = std::array<std::string_view, field_count>;

// What the projection and the page's questions take from the fields.
struct projection_inputs {
    double rate;
    double loan_amount;
    double payment_amount;
    int within_years;
    payment_plan plan;
    int first_study_years;  // the table shows first_study_years to last_study_years
};

struct field_readings {
    std::array<field_reading, field_count> fields;
    // Present when every field holds a number.
    std::optional<projection_inputs> inputs;

    [[nodiscard]] const field_reading& operator[](std::size_t index) const { return fields[index]; }
};

// The texts as the reader writes numbers (written_number.hpp); by default,
// as the console does.
field_readings read_fields(const field_texts& texts, const number_separators& separators = {});

}  // namespace loan::page
