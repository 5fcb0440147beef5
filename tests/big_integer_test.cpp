// The big integers behind the exact decimal conversions. Expected values were
// worked out with arbitrary-precision arithmetic outside the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "big_integer.hpp"

namespace {

// Works from the most significant digit down, each step making value * 10 + digit, so "128" goes
// 1, 12, 128. An empty string leaves the default value. Characters are not checked, so callers
// must pass only '0' to '9'.
loan::big_integer from_decimal(const std::string& digits)
{
    loan::big_integer value;
    for (const char c : digits) loan::multiply_add(value, 10, static_cast<std::uint32_t>(c - '0'));
    return value;
}

TEST(big_integer, decimal_digits_of_products_and_shifts)
{
    loan::big_integer two_to_100 = loan::big_integer_of(1);
    // 100 is 3 * 32 + 4, so the shift has to move whole 32-bit words as well as bits within a
    // word.
    loan::shift_left(two_to_100, 100);
    EXPECT_EQ(loan::decimal_digits(two_to_100).view(), "1267650600228229401496703205376");

    loan::big_integer five_to_200 = loan::big_integer_of(1);
    loan::multiply_by_power_of_five(five_to_200, 200);
    EXPECT_EQ(loan::decimal_digits(five_to_200).view(),
              "62230152778611417071440640537801242405902521687211671331011166147896988340353834411839448231257"
              "136169569665895551224821247160434722900390625");
    // 200 * log2(5) is about 464.4, so the highest set bit is bit 464 and the length is 465.
    EXPECT_EQ(loan::bit_length(five_to_200), 465);

    loan::big_integer scaled = loan::big_integer_of(0xFFFFFFFFFFFFFFFFU);
    loan::multiply_by_power_of_ten(scaled, 30);
    // A factor of 1 turns multiply_add into a plain addition; 12345 lands in the thirty zeros left
    // by the power of ten.
    loan::multiply_add(scaled, 1, 12345);
    EXPECT_EQ(loan::decimal_digits(scaled).view(), "18446744073709551615000000000000000000000000012345");

    // A default-constructed value is zero and must still give one digit, not an empty text.
    EXPECT_EQ(loan::decimal_digits(loan::big_integer{}).view(), "0");
    EXPECT_EQ(loan::decimal_digits(loan::big_integer_of(1'000'000'000)).view(), "1000000000");

    // The largest value the storage holds has the most digits the text can take.
    loan::big_integer all_ones;
    all_ones.words.fill(0xFFFFFFFFU);
    // The words are filled directly here, so size has to be set by hand to make all of them count.
    all_ones.size = all_ones.capacity;
    const loan::decimal_text all_digits = loan::decimal_digits(all_ones);
    EXPECT_EQ(all_digits.length, loan::max_decimal_digits);
    EXPECT_EQ(all_digits.view().substr(0, 30), "104438888141315250669175271071");
    EXPECT_EQ(all_digits.view().substr(loan::max_decimal_digits - 30), "436090243804708340403154190335");
}

TEST(big_integer, top_bits_and_what_lies_below_them)
{
    // bits holds the value moved so that its highest set bit is bit 63: 3 is binary 11 and becomes
    // 0xC000000000000000. rest_nonzero tells whether a set bit was left below those 64.
    struct row {
        std::string decimal;
        std::uint64_t bits;
        bool rest_nonzero;
    };
    const row rows[] = {
        {"1", 0x8000000000000000U, false},
        {"3", 0xC000000000000000U, false},
        {"18446744073709551615", 0xFFFFFFFFFFFFFFFFU, false},  // 2^64 - 1
        {"18446744073709551616", 0x8000000000000000U, false},  // 2^64
        {"18446744073709551617", 0x8000000000000000U, true},   // 2^64 + 1: the 1 falls below
        {"36893488147419103231", 0xFFFFFFFFFFFFFFFFU, true},   // 2^65 - 1
        {"1606938044258990275541962092341162602522202993782792835301376", 0x8000000000000000U, false},  // 2^200
        {"62230152778611417071440640537801242405902521687211671331011166147896988340353834411839448231257"
         "136169569665895551224821247160434722900390625",
         0xA738C6BEBB12D16CU, true},  // 5^200
    };
    for (const row& r : rows) {
        const loan::leading_bits top = loan::top_64_bits(from_decimal(r.decimal));
        EXPECT_EQ(top.bits, r.bits) << r.decimal;
        EXPECT_EQ(top.rest_nonzero, r.rest_nonzero) << r.decimal;
    }
}

TEST(big_integer, compare_subtract_and_divide)
{
    const loan::big_integer a = from_decimal("340282366920938463463374607431768211456");  // 2^128
    const loan::big_integer b = from_decimal("340282366920938463463374607431768211455");
    EXPECT_EQ(loan::compare(a, b), 1);
    EXPECT_EQ(loan::compare(b, a), -1);
    EXPECT_EQ(loan::compare(a, a), 0);
    // subtract and divide change their first argument, so each works on a copy and a stays 2^128
    // for both.
    loan::big_integer difference = a;
    loan::subtract(difference, b);  // a borrow through four words
    EXPECT_EQ(loan::decimal_digits(difference).view(), "1");
    loan::big_integer quotient = a;
    // divide leaves the quotient in its argument and returns the remainder:
    // 340282364538961911690641225597 * 1000000007 + 279632277 is 2^128 again.
    EXPECT_EQ(loan::divide(quotient, 1'000'000'007), 279632277U);
    EXPECT_EQ(loan::decimal_digits(quotient).view(), "340282364538961911690641225597");
}

}  // namespace
