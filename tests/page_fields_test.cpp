// The page's fields read by the module: a table of what a student types and
// what the field then holds, or the message the page shows beside it; and
// the values going on to the projection only when every field holds a
// number. The expected messages are the page's own words, written out here.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>

#include "bits.hpp"
#include "field_reading.hpp"

namespace {

using loan::page::field_index;
using loan::page::field_readings;
using loan::page::field_state;
using loan::page::field_texts;
using loan_test::bits_of;

struct reading_case {
    std::string_view field;  // its key
    std::string_view text;
    field_state state;
    double value;              // compared bit for bit for a number
    std::string_view message;  // for anything else
};

constexpr std::string_view letter_a = "\u201ca\u201d cannot be part of a number: use digits, as in 4.5.";

const reading_case cases[] = {
    {"rate", "5", field_state::number, 5, ""},
    {"rate", " \t6.8e0 ", field_state::number, 6.8, ""},
    {"rate", "-0", field_state::number, -0.0, ""},
    {"rate", "0", field_state::number, 0, ""},
    {"loan", "-250.5", field_state::number, -250.5, ""},
    {"loan", "1e308", field_state::number, 1e308, ""},
    {"payment", ".5", field_state::number, 0.5, ""},
    {"within", "100", field_state::number, 100, ""},
    {"within", "1e1", field_state::number, 10, ""},
    {"within", " 1 ", field_state::number, 1, ""},
    // Empty: what to enter, field by field.
    {"rate", "", field_state::empty, 0, "Enter the interest rate in percent a year, such as 5."},
    {"loan", " \t", field_state::empty, 0, "Enter the amount borrowed each study year, such as 1000."},
    {"payment", "", field_state::empty, 0, "Enter the amount repaid each repayment year, such as 500."},
    {"within", "", field_state::empty, 0, "Enter the years to repay within, such as 10."},
    // Not a number: what to do about it.
    // As students write numbers: a % after the rate, a currency around an
    // amount, digits grouped.
    {"rate", "5%", field_state::number, 5, ""},
    {"rate", " 4.5 % ", field_state::number, 4.5, ""},
    {"loan", "$1,000", field_state::number, 1000, ""},
    {"loan", "1 000 EUR", field_state::number, 1000, ""},
    {"payment", "-$12.50", field_state::number, -12.5, ""},
    {"rate", "abc", field_state::invalid, 0, letter_a},
    {"loan", "5%", field_state::invalid, 0, "Leave out the % sign."},
    {"loan", "1,5", field_state::invalid, 0,
     "In \u201c1,5\u201d the comma groups thousands: for a decimal, write 1.5."},
    {"payment", "5e", field_state::invalid, 0, "Add digits after the e, as in 1e3, or leave out the e."},
    {"payment", "1e400", field_state::invalid, 0, "Too large: the largest that works is about 1.8 \u00d7 10^308."},
    {"rate", "-1", field_state::invalid, 0, "The interest rate cannot be negative: enter 0 or more."},
    {"rate", "-1e400", field_state::invalid, 0, "Too large: the largest that works is about 1.8 \u00d7 10^308."},
    {"rate", "$5", field_state::invalid, 0, "Leave out \u201c$\u201d: the rate is a percentage, such as 5 or 5%."},
    {"loan", "1000 500", field_state::invalid, 0, "Enter one number only."},
    {"loan", "1000 -5", field_state::invalid, 0, "Enter one number only."},
    {"loan", "1000 a", field_state::invalid, 0, letter_a},
    {"payment", "-", field_state::invalid, 0, "Add digits: \u201c-\u201d alone is not a number."},
    {"payment", "+.", field_state::invalid, 0, "Add digits: \u201c+.\u201d alone is not a number."},
    {"payment", "\x01", field_state::invalid, 0, "Use only digits, as in 4.5."},
    {"payment", "5\x7f", field_state::invalid, 0, "Use only digits, as in 4.5."},
    // The console's end-of-file mark (octal 032) ends nothing in a field:
    // what follows it is not dropped unread.
    {"loan", "5\03215", field_state::invalid, 0, "Use only digits, as in 4.5."},
    {"loan", "\032", field_state::invalid, 0, "Use only digits, as in 4.5."},
    // The years to repay within: whole, from 1 to the cap.
    {"within", "0", field_state::invalid, 0, "Enter 1 to 100 years: the count stops at 100."},
    {"within", "101", field_state::invalid, 0, "Enter 1 to 100 years: the count stops at 100."},
    {"within", "1e400", field_state::invalid, 0, "Enter 1 to 100 years: the count stops at 100."},
    {"within", "-3", field_state::invalid, 0, "Enter 1 to 100 years: the count stops at 100."},
    {"within", "2.5", field_state::invalid, 0, "Enter whole years, such as 10."},
    // The plan's options: a choice of its texts, a grace in its period, the
    // shortest study from 1 to 10.
    {"per_year", " 12 ", field_state::number, 1, ""},
    {"per_year", "6", field_state::invalid, 0, "Choose 1 or 12 payments a year."},
    {"interest_from", "graduation", field_state::number, 1, ""},
    {"interest_from", "later", field_state::invalid, 0, "Choose when interest starts: loan, graduation or repayment."},
    {"interest_from", "", field_state::empty, 0, "Choose when interest starts: loan, graduation or repayment."},
    {"grace", "10", field_state::number, 10, ""},
    {"grace", "11", field_state::invalid, 0, "Enter 0 to 10 years of grace."},
    {"grace", "0.5", field_state::invalid, 0, "Enter whole years of grace."},
    {"from", "1", field_state::number, 1, ""},
    {"from", "0", field_state::invalid, 0, "Enter 1 to 10 years of study."},
    {"from", "3.5", field_state::invalid, 0, "Enter whole years of study, such as 3."},
};

// Every field's default, with the loan's fields typical.
field_texts typical_texts()
{
    field_texts texts{};
    for (std::size_t i = 0; i < loan::page::field_count; ++i) texts[i] = loan::page::page_fields[i].default_text;
    texts[field_index("rate")] = "5";
    texts[field_index("loan")] = "1000";
    texts[field_index("payment")] = "500";
    return texts;
}

std::size_t index_of(std::string_view key)
{
    for (std::size_t i = 0; i < loan::page::field_count; ++i) {
        if (loan::page::page_fields[i].key == key) return i;
    }
    ADD_FAILURE() << "no field " << key;
    return 0;
}

TEST(page_fields, each_text_read_or_told_what_to_do)
{
    // As an English reader writes numbers: a comma groups, a point marks decimals.
    const loan::page::number_separators english{",", ".", false};
    for (const reading_case& c : cases) {
        field_texts texts = typical_texts();
        const std::size_t at = index_of(c.field);
        texts[at] = c.text;
        const field_readings read = loan::page::read_fields(texts, english);
        const auto& field = read[at];
        SCOPED_TRACE(std::string(c.field) + " \"" + std::string(c.text) + "\"");
        EXPECT_EQ(field.state, c.state);
        EXPECT_EQ(field.message, c.message);
        if (c.state == field_state::number) {
            EXPECT_EQ(bits_of(field.value), bits_of(c.value));
            ASSERT_TRUE(read.inputs.has_value());
        } else {
            EXPECT_FALSE(read.inputs.has_value()) << "no projection while a field holds no number";
        }
        // The other fields are read as they stand.
        for (std::size_t i = 0; i < loan::page::field_count; ++i) {
            if (i != at) {
                EXPECT_EQ(read[i].state, field_state::number);
            }
        }
    }
}

TEST(page_fields, the_projection_takes_each_field_by_its_name)
{
    field_texts texts = typical_texts();
    texts[field_index("rate")] = " 6.8 ";
    texts[field_index("loan")] = "5000";
    texts[field_index("payment")] = "3e3";
    texts[field_index("within")] = "12";
    texts[field_index("per_year")] = "12";
    texts[field_index("interest_from")] = "graduation";
    texts[field_index("grace")] = "6";
    texts[field_index("from")] = "2";
    const field_readings read = loan::page::read_fields(texts);
    ASSERT_TRUE(read.inputs.has_value());
    EXPECT_EQ(bits_of(read.inputs->rate), bits_of(6.8));
    EXPECT_EQ(read.inputs->loan_amount, 5000);
    EXPECT_EQ(read.inputs->payment_amount, 3000);
    EXPECT_EQ(read.inputs->within_years, 12);
    EXPECT_EQ(read.inputs->plan.per_year, 12);
    EXPECT_EQ(read.inputs->plan.interest_from, loan::interest_start::graduation);
    EXPECT_EQ(read.inputs->plan.grace, 6);
    EXPECT_EQ(read.inputs->first_study_years, 2);
    // The rate as typed, without the white space around it.
    EXPECT_EQ(read[field_index("rate")].token, "6.8");
}

TEST(page_fields, a_grace_in_months_where_payments_are_monthly)
{
    for (const auto& [per_year, grace, message] :
         {std::tuple{"12", "120", ""}, std::tuple{"12", "121", "Enter 0 to 120 months of grace."},
          std::tuple{"12", "6.5", "Enter whole months of grace."},
          std::tuple{"1", "12", "Enter 0 to 10 years of grace."}}) {
        field_texts texts = typical_texts();
        texts[field_index("per_year")] = per_year;
        texts[field_index("grace")] = grace;
        const field_readings read = loan::page::read_fields(texts);
        EXPECT_EQ(read[field_index("grace")].message, message) << per_year << " " << grace;
    }
}

// A grace written with its unit after it is counted in that unit, and again
// in the plan's where that is whole, as the page passes a grace on when the
// payments a year change under it; what is not whole says what to enter.
TEST(page_fields, a_grace_written_in_a_unit_of_its_own)
{
    for (const auto& [per_year, grace, value, token, message] : {
             std::tuple{"1", "12 months", 1.0, "1", ""},
             std::tuple{"1", "24months", 2.0, "2", ""},
             std::tuple{"1", "0 months", 0.0, "0", ""},
             std::tuple{"12", "2 years", 24.0, "24", ""},
             std::tuple{"12", "1 year", 12.0, "12", ""},
             std::tuple{"12", " 10 years ", 120.0, "120", ""},
             std::tuple{"12", "6 months", 6.0, "6", ""},
             std::tuple{"1", "3 years", 3.0, "3", ""},
             std::tuple{"1", "6 months", 0.0, "",
                        "6 months is not a whole number of years: enter 0 or 1, or go back to monthly payments."},
             std::tuple{"1", "1 month", 0.0, "",
                        "1 month is not a whole number of years: enter 0 or 1, or go back to monthly payments."},
             std::tuple{"1", "30 months", 0.0, "",
                        "30 months is not a whole number of years: enter 2 or 3, or go back to monthly payments."},
             std::tuple{"1", "130 months", 0.0, "", "Enter 0 to 120 months of grace."},
             std::tuple{"12", "11 years", 0.0, "", "Enter 0 to 10 years of grace."},
             std::tuple{"1", "6.5 months", 0.0, "", "Enter whole months of grace."},
             std::tuple{"1", "months", 0.0, "", "\u201cm\u201d cannot be part of a number: use digits, as in 0."},
         }) {
        field_texts texts = typical_texts();
        texts[field_index("per_year")] = per_year;
        texts[field_index("grace")] = grace;
        const field_readings read = loan::page::read_fields(texts);
        const auto& field = read[field_index("grace")];
        SCOPED_TRACE(std::string(per_year) + " a year, \"" + grace + "\"");
        EXPECT_EQ(field.message, message);
        if (std::string_view(message).empty()) {
            ASSERT_TRUE(read.inputs.has_value());
            EXPECT_EQ(field.value, value);
            EXPECT_EQ(field.token, token);
            EXPECT_EQ(read.inputs->plan.grace, static_cast<int>(value));
        } else {
            EXPECT_FALSE(read.inputs.has_value());
        }
    }
}

TEST(page_fields, numbers_read_in_the_readers_way)
{
    // German: a full stop groups, a comma marks decimals.
    const loan::page::number_separators german{".", ",", false};
    field_texts texts = typical_texts();
    texts[field_index("rate")] = "4,5 %";
    texts[field_index("loan")] = "1.000 \u20ac";
    texts[field_index("payment")] = "1.234,56";
    const field_readings read = loan::page::read_fields(texts, german);
    ASSERT_TRUE(read.inputs.has_value());
    EXPECT_EQ(read.inputs->rate, 4.5);
    EXPECT_EQ(read.inputs->loan_amount, 1000);
    EXPECT_EQ(read.inputs->payment_amount, 1234.56);
    // What was read, as the address carries it.
    EXPECT_EQ(read[field_index("rate")].token, "4.5");
    EXPECT_EQ(read[field_index("loan")].token, "1000");
    // The same texts where a comma groups: refused, each saying how to write it.
    const field_readings english = loan::page::read_fields(texts);
    EXPECT_FALSE(english.inputs.has_value());
}

}  // namespace
