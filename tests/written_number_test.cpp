// Numbers as students write them, read for the page's fields: a table of
// texts in five locales giving the plain text for the scanner or the message
// the page shows, written out here in the page's words; and random decimals,
// written grouped with each locale's separators and decorated with a unit,
// giving back the plain text they came from. A plain text's form for links:
// a table, and the random decimals' in every locale read back as written,
// the same double (strtod, the C library's own reading).
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "written_number.hpp"

namespace {

using loan::page::link_form;
using loan::page::number_separators;
using loan::page::number_unit;
using loan::page::read_written_number;
using loan::page::written_number;

// The locales as Intl.NumberFormat gives their separators.
enum class locale { en_us, de_de, fr_fr, en_in, de_ch };

// Indexed by the enumerator's value, so the names must stay in the order of the enum. The random
// tests also take this array's size as their number of locales and cast each index back to a
// locale: one added to the enum but not here would get no random cases.
constexpr std::array<std::string_view, 5> locale_names = {"en-US", "de-DE", "fr-FR", "en-IN", "de-CH"};

// Fills number_separators in the order group mark, decimal mark, Indian grouping. The same values
// go to the reader under test and to random_written, so both sides of a random case agree on what
// the locale's marks are.
number_separators separators_of(locale place)
{
    switch (place) {
    case locale::en_us:
        return {",", ".", false};
    case locale::de_de:
        return {".", ",", false};
    case locale::fr_fr:
        // The group mark is the narrow no-break space, U+202F, not the ordinary space. The table
        // expects it in suggested spellings too, so a plain space here would change those
        // messages.
        return {"\u202f", ",", false};
    case locale::en_in:
        return {",", ".", true};
    case locale::de_ch:
        // The typographic apostrophe, U+2019. The ASCII one is a different character, and the
        // table tests it separately, as in 1'000.50.
        return {"\u2019", ".", false};
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a locale added without its separators.
    return {};
}

// Unscoped names for the locales and units, so that a row of the table reads as place, unit, text,
// outcome.
constexpr auto en_us = locale::en_us;
constexpr auto de_de = locale::de_de;
constexpr auto fr_fr = locale::fr_fr;
constexpr auto en_in = locale::en_in;
constexpr auto de_ch = locale::de_ch;
constexpr auto amount = number_unit::currency;
constexpr auto rate = number_unit::percent;
constexpr auto plain = number_unit::none;

// How each locale writes numbers, as the messages about misplaced marks end.
const std::string en_us_way = "write 4.5 or 1,000.";
// In de-DE the two marks trade places with those of en-US, so the sample numbers differ in both.
// These strings are built at run time in the order they are defined in this file, and must
// therefore stay above the table, which copies them while it is being built.
const std::string de_de_way = "write 4,5 or 1.000.";
const std::string fr_fr_way = "write 4,5 or 1\u202f000.";
// The sample has six digits because the Indian pattern shows only from there on: the last three
// digits stand together and those before them go in twos, whereas a four-digit 1,000 looks the
// same in both systems.
const std::string en_in_way = "write 4.5 or 1,00,000.";
const std::string de_ch_way = "write 4.5 or 1\u2019000.";

// One row of the table: a text typed into a field of the given unit in the given locale, and the
// one outcome it must have.
struct written_case {
    locale place;
    // The unit belongs to the field, not to the text, and can decide the outcome: 5% in a rate
    // field gives 5, while in an amount field it gives the message to leave out the % sign.
    number_unit unit;
    std::string text;
    // Chooses what the expected text is compared with: the normalized text when true, the message
    // when false. True means only that the reader has no complaint of its own; abc is readable in
    // this sense and comes back as abc.
    bool readable;
    std::string expected;  // the normalized text, or the message
};

// Sixty digits, far more than a double can hold. The rows that use it expect every digit back,
// which a reader that went through a floating-point value could not give.
const std::string long_run = "123456789012345678901234567890123456789012345678901234567890";

const written_case cases[] = {
    // Already plain: unchanged, the scanner's exponents and all.
    {en_us, amount, "1000", true, "1000"},
    {en_us, amount, "-250.5", true, "-250.5"},
    {de_de, amount, "-250.5", true, "-250.5"},
    {fr_fr, amount, " \t.5 ", true, ".5"},
    {en_us, amount, "5.", true, "5."},
    {en_us, amount, "+5", true, "+5"},
    {en_us, amount, "007", true, "007"},
    {en_us, amount, "1e308", true, "1e308"},
    {de_ch, rate, "6.8E-1", true, "6.8E-1"},
    {en_in, plain, "10", true, "10"},
    {en_us, amount, long_run, true, long_run},
    {en_us, amount, long_run + "." + long_run, true, long_run + "." + long_run},
    // Empty: for the field's own message.
    {en_us, amount, "", true, ""},
    {de_de, rate, " \t ", true, ""},
    // Grouping by the locale's separator.
    {en_us, amount, "1,000", true, "1000"},
    {en_us, amount, "1,234,567.89", true, "1234567.89"},
    {en_in, amount, "1,000", true, "1000"},
    {en_in, amount, "12,34,567", true, "1234567"},
    {en_in, amount, "1,00,000", true, "100000"},
    {en_in, amount, "10,00,00,000.5", true, "100000000.5"},
    {de_de, amount, "1.000", true, "1000"},
    {de_de, amount, "1.000,5", true, "1000.5"},
    {de_de, amount, "12.345.678,90", true, "12345678.90"},
    {fr_fr, amount, "1\u202f000,50", true, "1000.50"},
    {de_ch, amount, "1\u2019000.50", true, "1000.50"},
    {en_us, amount, "1,234,567,890,123,456,789,012,345,678,901,234,567,890", true,
     "1234567890123456789012345678901234567890"},
    // Spaces and apostrophes group in every locale, in threes.
    {en_us, amount, "1 000", true, "1000"},
    {en_us, amount, "1\u00a0000", true, "1000"},
    {en_us, amount, "1\u202f000.5", true, "1000.5"},
    {de_de, amount, "1 000 000,5", true, "1000000.5"},
    {fr_fr, amount, "1 000,5", true, "1000.5"},
    {fr_fr, amount, "1\u00a0000\u00a0000", true, "1000000"},
    {en_us, amount, "1'000", true, "1000"},
    {en_us, amount, "1\u2019000\u2019000", true, "1000000"},
    {de_ch, amount, "1'000.50", true, "1000.50"},
    {en_in, amount, "1 000 000", true, "1000000"},
    {en_in, amount, "1\u2019000\u2019000", true, "1000000"},
    // The decimal comma, and the full stop as a decimal point wherever it
    // does not group.
    {de_de, rate, "4,5", true, "4.5"},
    {fr_fr, rate, "4,5", true, "4.5"},
    {en_us, rate, "4.5", true, "4.5"},
    {de_de, rate, "4.5", true, "4.5"},
    {fr_fr, rate, "4.5", true, "4.5"},
    {en_in, rate, "4.5", true, "4.5"},
    {de_ch, rate, "4.5", true, "4.5"},
    {en_us, amount, "1.000", true, "1.000"},
    {fr_fr, amount, "1.000", true, "1.000"},
    {de_de, amount, "1.5", true, "1.5"},
    {de_de, amount, "1.5000", true, "1.5000"},
    {de_de, amount, ",5", true, ".5"},
    {de_de, amount, "-,5", true, "-.5"},
    {de_de, amount, "1000,", true, "1000."},
    // A decimal comma before exactly three digits gets one more zero in de-DE,
    // where 1.500 would read as fifteen hundred.
    {de_de, amount, "1,500", true, "1.5000"},
    {de_de, amount, "1.000,000", true, "1000.0000"},
    {fr_fr, amount, "1,500", true, "1.500"},
    // Currency signs and codes, before or after, with or without a space,
    // the sign on either side.
    {en_us, amount, "$1000", true, "1000"},
    {en_us, amount, "-$1000", true, "-1000"},
    {en_us, amount, "$-1000", true, "-1000"},
    {en_us, amount, "\u2212$1,000", true, "-1000"},
    {en_us, amount, "$\u22121,000", true, "-1000"},
    {en_us, amount, "+$1,000", true, "+1000"},
    {en_us, amount, "$ 1000", true, "1000"},
    {en_us, amount, "1000$", true, "1000"},
    {en_us, amount, "US$1,000", true, "1000"},
    {en_us, amount, "-US$1,000", true, "-1000"},
    {en_us, amount, "NZ$ 1,000", true, "1000"},
    {en_us, amount, "1,000 NZ$", true, "1000"},
    {en_us, amount, "1000 EUR", true, "1000"},
    {en_us, amount, "EUR 1000", true, "1000"},
    {en_us, amount, "EUR1000", true, "1000"},
    {en_us, amount, "1000EUR", true, "1000"},
    {en_us, amount, "-1000 EUR", true, "-1000"},
    {en_us, amount, "EUR -1000", true, "-1000"},
    {en_us, amount, "-EUR 1000", true, "-1000"},
    {de_de, amount, "1.000 \u20ac", true, "1000"},
    {de_de, amount, "-1.000,50\u00a0\u20ac", true, "-1000.50"},
    {fr_fr, amount, "1 000 \u20ac", true, "1000"},
    {fr_fr, amount, "\u22121\u202f000,50\u00a0\u20ac", true, "-1000.50"},
    {en_in, amount, "\u20b912,34,567.50", true, "1234567.50"},
    {de_ch, amount, "CHF 1\u2019000.50", true, "1000.50"},
    {de_ch, amount, "CHF -1\u2019000.50", true, "-1000.50"},
    {en_us, amount, "AED 100", true, "100"},
    {en_us, amount, "100 ZWL", true, "100"},
    {en_us, amount, "XCG 100", true, "100"},
    {en_us, amount, "100 ABC", true, "100 ABC"},
    {en_us, amount, "ZZZ 100", true, "ZZZ 100"},
    {en_us, amount, "\u00a3100", true, "100"},
    {en_us, amount, "\uffe5100", true, "100"},
    {en_us, amount, "100 \U00011fdd", true, "100"},
    // The % after the rate.
    {en_us, rate, "5%", true, "5"},
    {en_us, rate, "5 %", true, "5"},
    {fr_fr, rate, "5,5\u00a0%", true, "5.5"},
    {fr_fr, rate, "5,5\u202f%", true, "5.5"},
    {de_de, rate, "-0,5 %", true, "-0.5"},
    {en_us, rate, "\u22125%", true, "-5"},
    // Exponents, without grouping.
    {en_us, amount, "1e3", true, "1e3"},
    {en_us, amount, "1.5E-3", true, "1.5E-3"},
    {de_de, amount, "1,5e3", true, "1.5e3"},
    {en_us, amount, "1e\u22123", true, "1e-3"},
    {de_de, amount, "1.000e3", true, "1.000e3"},
    {en_us, amount, "$1e3", true, "1e3"},
    {en_us, amount, "1e3 EUR", true, "1e3"},
    // Unfinished numbers go on for the scanner to say so.
    {en_us, amount, "1e", true, "1e"},
    {en_us, amount, "-", true, "-"},
    {en_us, amount, "$", true, ""},
    {en_us, amount, "-$", true, "-"},
    {en_us, rate, "%", true, ""},
    // Not the unit's to read: passed on, less its unit, for the scanner's
    // own messages.
    {en_us, amount, "1000 500", true, "1000 500"},
    {en_us, amount, "$1000 500", true, "1000 500"},
    {en_us, amount, "1 000 00", true, "1 000 00"},
    {en_us, amount, "1000 -5", true, "1000 -5"},
    {en_us, amount, "1.5 2", true, "1.5 2"},
    {fr_fr, amount, "1 000 500 000 7", true, "1 000 500 000 7"},
    {en_us, amount, "0 500", true, "0 500"},
    {en_us, amount, "abc", true, "abc"},
    {en_us, amount, "$abc", true, "abc"},
    {en_us, amount, "-$x", true, "-x"},
    {en_us, amount, "\u2212x", true, "-x"},
    {en_us, amount, "1000abc", true, "1000abc"},
    {en_us, amount, "EURO 5", true, "EURO 5"},
    {en_us, amount, "eur 5", true, "eur 5"},
    {en_us, amount, "1\t000", true, "1\t000"},
    {en_us, amount, "(1,000)", true, "(1,000)"},
    {en_us, amount, "--5", true, "--5"},
    {en_us, amount, "1e3,000", true, "1e3,000"},
    // Dropping a unit that leaves another: the text goes on whole.
    {en_us, amount, "$ -$5", true, "$ -$5"},
    {en_us, amount, "$$abc", true, "$$abc"},

    // Grouping the locale does not write.
    {en_us, amount, "1,5", false, "In \u201c1,5\u201d the comma groups thousands: for a decimal, write 1.5."},
    {en_us, amount, "-$12,3456", false,
     "In \u201c-12,3456\u201d the comma groups thousands: for a decimal, write -12.3456."},
    {en_us, amount, "0,500", false, "In \u201c0,500\u201d the comma groups thousands: for a decimal, write 0.500."},
    {en_us, amount, "1,5e3", false, "In \u201c1,5e3\u201d the comma groups thousands: for a decimal, write 1.5e3."},
    {en_in, amount, "4,5", false, "In \u201c4,5\u201d the comma groups digits: for a decimal, write 4.5."},
    {de_de, amount, "0.500", false, "In \u201c0.500\u201d the point groups thousands: for a decimal, write 0,500."},
    {en_us, amount, "1,00,000", false, "In \u201c1,00,000\u201d group the digits in threes, as in 100,000."},
    {en_us, amount, "12,34,567", false, "In \u201c12,34,567\u201d group the digits in threes, as in 1,234,567."},
    {en_us, amount, "1,000,00", false, "In \u201c1,000,00\u201d group the digits in threes, as in 100,000."},
    {en_us, amount, "1000,000", false, "In \u201c1000,000\u201d group the digits in threes, as in 1,000,000."},
    {en_us, amount, "1,0000.5", false, "In \u201c1,0000.5\u201d group the digits in threes, as in 10,000.5."},
    {en_us, amount, "00,000,000", false, "In \u201c00,000,000\u201d group the digits in threes, as in 0."},
    {de_de, amount, "1000.000", false, "In \u201c1000.000\u201d group the digits in threes, as in 1.000.000."},
    {de_de, amount, "1.000.00,5", false, "\u201c1.000.00,5\u201d has more than one decimal mark: " + de_de_way},
    {fr_fr, amount, "1\u202f000\u202f00", false,
     "In \u201c1\u202f000\u202f00\u201d group the digits in threes, as in 100\u202f000."},
    {fr_fr, amount, "1\u00a000", false, "In \u201c1\u00a000\u201d group the digits in threes, as in 100."},
    {de_ch, amount, "1\u2019000\u201900", false,
     "In \u201c1\u2019000\u201900\u201d group the digits in threes, as in 100\u2019000."},
    {en_in, amount, "1,000,000", false,
     "In \u201c1,000,000\u201d group the digits in twos before the last three, as in 10,00,000."},
    {en_in, amount, "123,456", false,
     "In \u201c123,456\u201d group the digits in twos before the last three, as in 1,23,456."},
    {de_de, amount, "1,000,00", false, "\u201c1,000,00\u201d has more than one decimal mark: " + de_de_way},
    {fr_fr, amount, "1,000,00", false, "\u201c1,000,00\u201d has more than one decimal mark: " + fr_fr_way},
    {de_ch, amount, "1,000,00", false, "In \u201c1,000,00\u201d the comma has no place: " + de_ch_way},
    {en_in, amount, "1,000,00", false,
     "In \u201c1,000,00\u201d group the digits in twos before the last three, as in 1,00,000."},
    {en_in, amount, "12\u202f34\u202f567", false,
     "In \u201c12\u202f34\u202f567\u201d group the digits in threes, as in 1\u202f234\u202f567."},
    {en_us, amount, "1,234,567,890,123,456,789,012,345,678,901,234,567,890,1", false,
     "In \u201c1,234,567,890,12...\u201d group the digits in threes, as in 12,345,678,901,2...."},
    // Grouping with an exponent.
    {en_us, amount, "1,000e3", false, "In \u201c1,000e3\u201d leave out the grouping before the e: write 1000e3."},
    {de_de, amount, "1.000,5E3", false,
     "In \u201c1.000,5E3\u201d leave out the grouping before the E: write 1000,5E3."},
    {fr_fr, amount, "1 000e3", false, "In \u201c1 000e3\u201d leave out the grouping before the e: write 1000e3."},
    // Marks in the wrong places: how the locale writes numbers.
    {en_us, amount, "1,000 000", false,
     "In \u201c1,000 000\u201d use one kind of separator between groups: " + en_us_way},
    {en_us, amount, "1 000,5", false, "In \u201c1 000,5\u201d use one kind of separator between groups: " + en_us_way},
    {de_ch, amount, "1'000\u2019000 000", false,
     "In \u201c1'000\u2019000 000\u201d use one kind of separator between groups: " + de_ch_way},
    {en_us, amount, "1.000,5", false,
     "In \u201c1.000,5\u201d group only the digits before the decimal mark: " + en_us_way},
    {en_in, amount, "1.000,5", false,
     "In \u201c1.000,5\u201d group only the digits before the decimal mark: " + en_in_way},
    {de_de, amount, "1,000 000", true, "1,000 000"},
    {en_us, amount, "1.5.5", false, "\u201c1.5.5\u201d has more than one decimal mark: " + en_us_way},
    {en_us, amount, "1.000.000", false, "\u201c1.000.000\u201d has more than one decimal mark: " + en_us_way},
    {de_de, amount, "1,5,5", false, "\u201c1,5,5\u201d has more than one decimal mark: " + de_de_way},
    {de_de, amount, "1.000.5", false, "\u201c1.000.5\u201d has more than one decimal mark: " + de_de_way},
    {de_de, amount, "1,234.5", false, "\u201c1,234.5\u201d has more than one decimal mark: " + de_de_way},
    {fr_fr, amount, "1.000,5", false, "\u201c1.000,5\u201d has more than one decimal mark: " + fr_fr_way},
    {de_de, amount, "1,,5", false, "\u201c1,,5\u201d has more than one decimal mark: " + de_de_way},
    {de_ch, amount, "1,5", false, "In \u201c1,5\u201d the comma has no place: " + de_ch_way},
    {de_ch, amount, "1,000.50", false, "In \u201c1,000.50\u201d the comma has no place: " + de_ch_way},
    {en_us, amount, "1,,000", false, "In \u201c1,,000\u201d each comma needs digits on both sides: " + en_us_way},
    {en_us, amount, "1000,", false, "In \u201c1000,\u201d each comma needs digits on both sides: " + en_us_way},
    {en_us, amount, "1,000,", false, "In \u201c1,000,\u201d each comma needs digits on both sides: " + en_us_way},
    {en_us, amount, ",5", false, "In \u201c,5\u201d each comma needs digits on both sides: " + en_us_way},
    {en_us, amount, "1.,5", false, "In \u201c1.,5\u201d each comma needs digits on both sides: " + en_us_way},
    {de_de, amount, "1.", true, "1."},
    {fr_fr, amount, "1\u202f000\u202f", true, "1000"},
    {fr_fr, amount, "1\u202f\u202f000", false,
     "In \u201c1\u202f\u202f000\u201d each space needs digits on both sides: " + fr_fr_way},
    {de_ch, amount, "1\u2019", false,
     "In \u201c1\u2019\u201d each apostrophe needs digits on both sides: " + de_ch_way},
    // A lone separator.
    {en_us, amount, ",", false, "Add digits: \u201c,\u201d alone is not a number."},
    {de_de, amount, ",", false, "Add digits: \u201c,\u201d alone is not a number."},
    {en_us, amount, ".", false, "Add digits: \u201c.\u201d alone is not a number."},
    {de_ch, amount, "-\u2019", false, "Add digits: \u201c-\u2019\u201d alone is not a number."},
    // Units the field does not take.
    {en_us, rate, "$5", false, "Leave out \u201c$\u201d: the rate is a percentage, such as 5 or 5%."},
    {de_de, rate, "5 EUR", false, "Leave out \u201cEUR\u201d: the rate is a percentage, such as 5 or 5%."},
    {en_us, amount, "5%", false, "Leave out the % sign."},
    {en_us, plain, "10%", false, "Leave out the % sign."},
    {en_us, plain, "$10", false, "Leave out \u201c$\u201d: write the number alone."},
    {en_us, rate, "%5", false, "Write the % sign after the number, such as 5%."},
    {en_us, rate, "%5%", false, "Write one % sign, such as 5%."},
    {en_us, rate, "5%%", true, "5%%"},
    {en_us, amount, "$1000 USD", false, "Write one currency sign or code, such as $1000 or 1000 EUR."},
    {en_us, amount, "50\u00a2", false,
     "Write cents as decimals of the whole amount, such as 0.50, without \u201c\u00a2\u201d."},
    {en_us, rate, "5\u00a2", false, "Leave out \u201c\u00a2\u201d: the rate is a percentage, such as 5 or 5%."},
};

// Runs the reader once for each row. The checks are EXPECT, not ASSERT, so a wrong row is reported
// and the rows after it still run.
TEST(written_number, each_text_read_plain_or_told_how_to_write_it)
{
    for (const written_case& c : cases) {
        // Adds the locale and the typed text to every failure inside this turn of the loop;
        // without it a failure would show only the two compared strings, and many rows share the
        // same expected text.
        SCOPED_TRACE(std::string(locale_names[static_cast<std::size_t>(c.place)]) + " \"" + c.text + "\"");
        const written_number read = read_written_number(c.text, separators_of(c.place), c.unit);
        EXPECT_EQ(read.readable, c.readable);
        if (c.readable) {
            EXPECT_EQ(read.normalized, c.expected);
            // A readable text must come with no message at all, so a reader that normalizes
            // correctly but still complains fails here.
            EXPECT_EQ(read.message, "");
        } else {
            // For a refused text only the message is compared. What the normalized field holds
            // then is left open, so nothing should be built on it from these tests.
            EXPECT_EQ(read.message, c.expected);
        }
    }
}

// Random decimals written as students write them.
struct written_decimal {
    // What the student types: sign, unit, spaces and separators included.
    std::string text;
    std::string plain;  // what the scanner should get
};

// May return leading zeros, and returns an empty string for a count of zero; callers that cannot
// take either must see to it themselves, as random_written does.
std::string random_digits(std::mt19937_64& random, std::size_t count)
{
    std::string digits;
    // The generator's values are unsigned, so the remainder is 0 to 9 and never negative. The sum
    // with '0' has the generator's wide type, hence the cast back to char.
    for (std::size_t i = 0; i < count; ++i) digits.push_back(static_cast<char>('0' + random() % 10));
    return digits;
}

// Takes the array's length from its type, so a list can grow without another change here. The
// array must have at least one element, since the length is a divisor.
template <std::size_t n>
std::string_view pick(std::mt19937_64& random, const std::array<std::string_view, n>& choices)
{
    // Returns a view, not a copy. It stays valid after the caller's local array is gone because
    // the lists passed here hold string literals, which live as long as the program.
    return choices[random() % n];
}

// `digits` grouped by hand: the last three, then threes or twos, each group
// taken from the right.
std::string grouped_by_hand(const std::string& digits, std::string_view separator, bool indian)
{
    // Built from the right end backwards: `end` is the number of digits not yet placed, and `text`
    // holds the finished groups, each with its separator in front. With a comma, 1234567 in threes
    // goes ,567 then ,234,567 and ends as 1,234,567; the Indian way it goes ,567 then ,34,567 and
    // ends as 12,34,567.
    std::string text;
    std::size_t end = digits.size();
    std::size_t size = 3;
    // Strictly greater, so that at least one digit is left for the front. For 123456 in threes the
    // loop stops with three digits left and gives 123,456; with >= it would take those too and
    // give ,123,456. The test also keeps end - size from wrapping below zero.
    while (end > size) {
        text.insert(0, std::string(separator) + digits.substr(end - size, size));
        end -= size;
        // Only the first group taken, the last one in the number, is always three digits long;
        // from the second on the Indian way takes two.
        size = indian ? 2 : 3;
    }
    // The leading group, shorter than or as long as the others and without a separator before it.
    // Digits too few to group come back unchanged.
    return digits.substr(0, end) + text;
}

// Draws the parts of a number once and assembles them twice: as a student would write them, and as
// the plain text that must come back. The expected text never passes through the reader under
// test, so a mistake there cannot hide itself. Only spellings the reader must accept may be made
// here; the refused ones belong in the table.
written_decimal random_written(std::mt19937_64& random, locale place, number_unit unit)
{
    const number_separators separators = separators_of(place);
    // The last one is the typographic minus, U+2212, which the plain text must give as an ASCII
    // hyphen. The plus is kept as it is.
    constexpr std::array<std::string_view, 4> signs = {"", "-", "+", "\u2212"};
    // Empty means no grouping, and the word locale is a marker, never written into the text: it
    // stands for the locale's own separator and group sizes. The others are written as they are
    // and group in threes, in en-IN too.
    constexpr std::array<std::string_view, 6> groupings = {"", "locale", " ", "\u00a0", "\u202f", "'"};
    constexpr std::array<std::string_view, 4> spaces = {"", " ", "\u00a0", "\u202f"};
    // Signs, codes and signs with letters before them, because the reader has to find where each
    // kind ends when no space parts it from the digits.
    constexpr std::array<std::string_view, 8> currencies = {"$",      "\u20ac", "US$", "EUR",
                                                            "\u20b9", "\u00a3", "CHF", "HK$"};

    // A whole part without leading zeros (a grouped one may not have them),
    // a fraction or none, an exponent only where nothing is grouped.
    std::string whole = random() % 8 == 0 ? "" : random_digits(random, 1 + random() % 24);
    // 0500 becomes 7500, since a grouped 0,500 is refused in the table. A single 0 stays, being
    // too short to be grouped.
    if (whole.size() > 1 && whole[0] == '0') whole[0] = '7';
    // With no whole part a fraction is required, or the number would have no digits at all.
    const bool has_fraction = whole.empty() || random() % 2 == 0;
    // One to seven digits after an empty whole part, otherwise none to six. None is wanted there:
    // it gives a number that ends in its decimal mark, such as 12. or, in de-DE, 12, with the
    // plain text 12. for both.
    const std::string fraction = has_fraction ? random_digits(random, (whole.empty() ? 1 : 0) + random() % 7) : "";
    // Up to three digits there is no place for a separator, so such numbers count as ungrouped and
    // may still get an exponent.
    const std::string_view grouping = whole.size() > 3 ? pick(random, groupings) : "";
    // The table refuses grouping before an exponent, as in 1,000e3, so a case with both would not
    // be readable.
    const bool has_exponent = grouping.empty() && random() % 4 == 0;
    // Kept in a variable of its own because the plain text needs it again, to replace the sign and
    // to know how many bytes to skip.
    const std::string_view exponent_sign = pick(random, signs);
    const std::string exponent = has_exponent ? std::string(random() % 2 ? "e" : "E") + std::string(exponent_sign) +
                                                    random_digits(random, 1 + random() % 3)
                                              : "";
    const std::string_view sign = pick(random, signs);

    // Only the locale's own separator brings the Indian group sizes with it. In en-IN 1234567 is
    // written 12,34,567 with the comma, but 1 234 567 with a space.
    std::string number = grouping == "locale" ? grouped_by_hand(whole, separators.group, separators.indian_grouping)
                         : grouping.empty()   ? whole
                                              : grouped_by_hand(whole, grouping, false);
    // The decimal mark is the locale's, whichever grouping was drawn: in de-DE a number grouped by
    // spaces still has a comma, as in 1 000,5.
    if (has_fraction) number += std::string(separators.decimal) + fraction;
    number += exponent;

    written_decimal written;
    const std::string_view space = pick(random, spaces);
    // The sign % is only ever put after the number, because %5 is refused. Half of the rates go
    // without it and, like every number of no unit, fall through to the last branch.
    if (unit == number_unit::percent && random() % 2 == 0) {
        written.text = std::string(sign) + number + std::string(space) + "%";
    } else if (unit == number_unit::currency && random() % 3 != 0) {
        const std::string_view currency = pick(random, currencies);
        // The three places a sign and a currency can take around a number. The space drawn above
        // always stands between the currency and what is next to it, never between the sign and
        // the digits.
        switch (random() % 3) {
        case 0:  // -$1000
            written.text = std::string(sign) + std::string(currency) + std::string(space) + number;
            break;
        case 1:  // $-1000
            written.text = std::string(currency) + std::string(space) + std::string(sign) + number;
            break;
        default:  // -1000 $
            written.text = std::string(sign) + number + std::string(space) + std::string(currency);
            break;
        }
    } else {
        written.text = std::string(sign) + number;
    }

    // Starts from the ungrouped digits, so the separators, the spaces and the unit never enter the
    // plain text.
    written.plain = (sign == "\u2212" ? "-" : std::string(sign)) + whole;
    if (has_fraction) {
        // A full stop in every locale, and written even when no digits follow it: in fr-FR 12,
        // must come back as 12. and not as 12.
        written.plain += "." + fraction;
        // Where the full stop groups, a point before exactly three digits
        // takes one more zero, so that the plain text reads the same there.
        if (separators.group == "." && fraction.size() == 3 && !whole.empty() && !has_exponent) written.plain += "0";
    }
    if (has_exponent) {
        // Takes the exponent apart by position: its letter, in the case it was written, then the
        // sign as the scanner reads it, then the digits. The typographic minus is longer than one
        // byte, so the digits are found by the sign's own size; a fixed offset would cut into the
        // character.
        written.plain += exponent.substr(0, 1) + (exponent_sign == "\u2212" ? "-" : std::string(exponent_sign)) +
                         exponent.substr(1 + exponent_sign.size());
    }
    return written;
}

// Two thousand numbers for each pair of locale and unit, 30,000 in all. The checks are ASSERT, so
// the first failure ends the test instead of repeating one fault thousands of times.
TEST(written_number, random_decimals_written_in_each_locale_read_back_plain)
{
    // A fixed seed: the same build draws the same numbers each time, so a failure can be repeated.
    // Adding, removing or reordering a draw in random_written changes the cases after it.
    std::mt19937_64 random(20261216);
    for (std::size_t place = 0; place < locale_names.size(); ++place) {
        for (const number_unit unit : {number_unit::none, number_unit::percent, number_unit::currency}) {
            for (int i = 0; i < 2000; ++i) {
                const written_decimal written = random_written(random, static_cast<locale>(place), unit);
                const number_separators separators = separators_of(static_cast<locale>(place));
                SCOPED_TRACE(std::string(locale_names[place]) + " \"" + written.text + "\"");
                const written_number read = read_written_number(written.text, separators, unit);
                // Shows the reader's message on failure, which tells why a text that should be
                // accepted was refused.
                ASSERT_TRUE(read.readable) << read.message;
                ASSERT_EQ(read.normalized, written.plain);
                // And the plain text reads as itself.
                const written_number again = read_written_number(read.normalized, separators, unit);
                // This second reading is what the extra zero is for. In de-DE 1,500 becomes
                // 1.5000; had it become 1.500, the point would now be taken for grouping and the
                // result would be 1500.
                ASSERT_TRUE(again.readable);
                ASSERT_EQ(again.normalized, read.normalized);
            }
        }
    }
}

// A link's form of plain texts: the zeros ending a fraction dropped, and
// the point with nothing after it; a zero kept where exactly three digits
// would follow a point between digits, with no exponent after them.
TEST(written_number, plain_numbers_in_a_links_form)
{
    // The zeros are dropped first and the digits counted after that: 4.12500 shortens to 4.125,
    // which has exactly three digits, and so becomes 4.1250. The neighbouring cases hold the
    // rule's limits: .125 has no digit before the point and 1.234e5 has an exponent, so neither
    // gains a zero, and 007 has no fraction to change.
    for (const auto& [plain, link] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"5000", "5000"},       {"4.5", "4.5"},
             {"4.50", "4.5"},        {"5.000", "5"},
             {"1.0000", "1"},        {"5.", "5"},
             {"0.0", "0"},           {".0", "0"},
             {"-0.00", "-0"},        {"+.50", "+.5"},
             {".125", ".125"},       {"1.234", "1.2340"},
             {"1.2340", "1.2340"},   {"1234.5670", "1234.5670"},
             {"4.12500", "4.1250"},  {"12.3400", "12.34"},
             {"1.234e5", "1.234e5"}, {"1.50e3", "1.5e3"},
             {"1.0E-3", "1E-3"},     {"007", "007"},
         }) {
        EXPECT_EQ(link_form(plain), link) << plain;
    }
}

// A link may be opened in another locale than the one it was made in, so each form is read in all
// of them, whichever locale its number was drawn for.
TEST(written_number, a_links_form_reads_the_same_in_every_locale)
{
    std::mt19937_64 random(20240530);
    for (int i = 0; i < 3000; ++i) {
        // Only the plain text is used, not the written one. The locale still matters to it, as
        // de-DE can add the extra zero, so the numbers take the locales in turn.
        const std::string plain =
            random_written(random, static_cast<locale>(i % locale_names.size()), number_unit::none).plain;
        const std::string link = link_form(plain);
        SCOPED_TRACE("\"" + plain + "\" as \"" + link + "\"");
        // Exact equality is right here: the two texts differ at most in zeros that end the
        // fraction and in a bare point, which do not change the value. Exponents of up to three
        // digits can go beyond a double's range; both texts then give the same infinity or the
        // same zero.
        ASSERT_EQ(std::strtod(link.c_str(), nullptr), std::strtod(plain.c_str(), nullptr));
        for (std::size_t place = 0; place < locale_names.size(); ++place) {
            const written_number read =
                read_written_number(link, separators_of(static_cast<locale>(place)), number_unit::none);
            ASSERT_TRUE(read.readable) << locale_names[place];
            // The link must come back character for character, which also shows that no locale
            // took its point for a group separator.
            ASSERT_EQ(read.normalized, link) << locale_names[place];
        }
    }
}

}  // namespace
