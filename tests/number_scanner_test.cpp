// The number scanner: value or failure, and exactly what it leaves unread.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "bits.hpp"
#include "memory_streams.hpp"
#include "number_scanner.hpp"

namespace {

using loan::scan_status;

using loan_test::bits_of;

struct scan_case {
    std::string input;
    scan_status status;
    double value;      // compared bit for bit when status is number
    std::string rest;  // what the next read sees
    // The token as typed: of a number begun but not finished, or of a number
    // directly followed by a byte that is not white space.
    std::string typed{};
};

const double max_double = std::numeric_limits<double>::max();
const double min_subnormal = std::numeric_limits<double>::denorm_min();

const scan_case cases[] = {
    {"5", scan_status::number, 5, ""},
    {"5.0e1", scan_status::number, 50, ""},
    {"5E+2 ", scan_status::number, 500, " "},
    {".5", scan_status::number, 0.5, ""},
    {"5.", scan_status::number, 5, ""},
    {"+5", scan_status::number, 5, ""},
    {"-.5", scan_status::number, -0.5, ""},
    {"-0", scan_status::number, -0.0, ""},
    {"1e-5", scan_status::number, 1e-5, ""},
    {"0.1", scan_status::number, 0.1, ""},
    {" \t\n\v\f 7\n", scan_status::number, 7, "\n"},
    {"\r\n\r5\r\n", scan_status::number, 5, "\n"},
    {"12 34", scan_status::number, 12, " 34"},
    {"5%", scan_status::number, 5, "%", "5"},
    {"1000,500", scan_status::number, 1000, ",500", "1000"},
    {"1..2", scan_status::number, 1, ".2", "1."},
    {"1.2.3", scan_status::number, 1.2, ".3", "1.2"},
    {"1e5.5", scan_status::number, 1e5, ".5", "1e5"},
    {"0x10", scan_status::number, 0, "x10", "0"},
    {"00000000000000000000001.5", scan_status::number, 1.5, ""},
    // Either side of what one word and one scaling convert: 19 significant
    // digits and 27 decimals, and one more of each.
    {"9999999999999999999 ", scan_status::number, 9999999999999999999.0, " "},
    {"12345678901234567890 ", scan_status::number, 12345678901234567890.0, " "},
    {"0.000000000000000000000000001\n", scan_status::number, 1e-27, "\n"},
    {"0.0000000000000000000000000001\n", scan_status::number, 1e-28, "\n"},
    {"123456789.0123456789 ", scan_status::number, 123456789.0123456789, " "},
    {"-0.0 ", scan_status::number, -0.0, " "},
    {"2.675\r\n", scan_status::number, 2.675, "\n"},
    {"9007199254740993\t", scan_status::number, 9007199254740993.0, "\t"},
    {"5\x1a"
     "6",
     scan_status::number, 5, ""},
    {"1e0000000000000000000000000000000005", scan_status::number, 1e5, ""},
    // Failures: what the scan took as the start of a number stays consumed.
    {"", scan_status::no_input, 0, ""},
    {" \r\n\t ", scan_status::no_input, 0, ""},
    {"\x1a"
     "5",
     scan_status::no_input, 0, ""},
    {"%", scan_status::not_a_number, 0, "%"},
    {"-", scan_status::no_digits, 0, "", "-"},
    {"+ 5", scan_status::no_digits, 0, " 5", "+"},
    {".", scan_status::no_digits, 0, "", "."},
    {"-.x", scan_status::no_digits, 0, "x", "-."},
    {".e5", scan_status::no_digits, 0, "e5", "."},
    {"5e\n", scan_status::no_exponent_digits, 0, "\n", "5e"},
    {"5e+\n", scan_status::no_exponent_digits, 0, "\n", "5e+"},
    {"5ex", scan_status::no_exponent_digits, 0, "x", "5e"},
    {"5e", scan_status::no_exponent_digits, 0, "", "5e"},
    {"inf", scan_status::not_a_number, 0, "inf"},
    {"nan", scan_status::not_a_number, 0, "nan"},
    {std::string("\0"
                 "5",
                 2),
     scan_status::not_a_number, 0,
     std::string("\0"
                 "5",
                 2)},
    // The edges of the double range.
    {"1.7976931348623157e308", scan_status::number, max_double, ""},
    {"1.7976931348623158e308", scan_status::number, max_double, ""},
    {"1.7976931348623159e308", scan_status::out_of_range, 0, ""},
    {"1e400", scan_status::out_of_range, 0, ""},
    {"-1e400 ", scan_status::out_of_range, 0, " "},
    {"1e99999999999999999999999", scan_status::out_of_range, 0, ""},
    {"4.9406564584124654e-324", scan_status::number, min_subnormal, ""},
    {"2.4703282292062328e-324", scan_status::number, min_subnormal, ""},
    {"2.4703282292062327e-324", scan_status::number, 0.0, ""},
    {"1e-310", scan_status::number, 1e-310, ""},
    {"1e-400", scan_status::number, 0.0, ""},
    {"-1e-400", scan_status::number, -0.0, ""},
    {"0e99999999999999999999", scan_status::number, 0.0, ""},
    {"-1e-99999999999999999999", scan_status::number, -0.0, ""},
};

TEST(number_scanner, table_of_tokens)
{
    // Whole blocks and one byte at a time must agree: a token may straddle blocks.
    for (const std::size_t chunk : {loan::block_size, std::size_t{1}}) {
        for (const scan_case& c : cases) {
            loan::byte_reader reader(loan_test::string_source(c.input, chunk));
            const loan::scan_result r = loan::scan_number(reader);
            EXPECT_EQ(r.status, c.status) << '"' << c.input << '"';
            if (c.status == scan_status::number) {
                EXPECT_EQ(bits_of(r.value), bits_of(c.value)) << '"' << c.input << '"';
            }
            EXPECT_EQ(r.typed, c.typed) << '"' << c.input << '"';
            EXPECT_EQ(loan_test::rest_of(reader), c.rest) << '"' << c.input << '"';
        }
    }
}

TEST(number_scanner, long_tokens_stay_correctly_rounded)
{
    // 1 + 2^-53 is halfway between 1 and the next double. Exactly halfway rounds
    // to even (1); anything above, however far down the digits, rounds up.
    const std::string halfway = "1.00000000000000011102230246251565404236316680908203125";
    const std::string zeros(5000, '0');
    struct row {
        std::string input;
        double value;
    };
    const row rows[] = {
        {halfway, 1.0},
        {halfway + zeros, 1.0},
        {halfway + zeros + "1", 0x1.0000000000001p0},
        {halfway.substr(0, halfway.size() - 1) + "4" + std::string(5000, '9'), 1.0},
        {"1" + zeros + "e-5000", 1.0},
        {"0." + std::string(1'000'000, '0') + "1e1000000", 0.1},
        {std::string(400, '9') + "e-400", 1.0},
    };
    for (const row& r : rows) {
        loan::byte_reader reader(loan_test::string_source(r.input));
        const loan::scan_result result = loan::scan_number(reader);
        EXPECT_EQ(result.status, scan_status::number) << r.input.size();
        EXPECT_EQ(bits_of(result.value), bits_of(r.value)) << r.input.size();
    }
    loan::byte_reader huge(loan_test::string_source(std::string(1'000'000, '9')));
    EXPECT_EQ(loan::scan_number(huge).status, scan_status::out_of_range);
}

}  // namespace
