// The dialogue in-process: what goes to standard output, the message and the
// exit status, for the ways a conversation can go and end.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "expected_text.hpp"

#include "dialogue.hpp"
#include "memory_streams.hpp"

namespace {

using loan_test::amounts_prompt;
using loan_test::rate_prompt;
using loan_test::table_5_1000_500;

struct run_result {
    std::string output;
    loan::dialogue_outcome outcome;
};

run_result run(const std::string& input, loan::output_grouping grouping = loan::output_grouping::by_line,
               std::size_t chunk = loan::block_size)
{
    loan_test::string_sink sink;
    loan::byte_reader reader(loan_test::string_source(input, chunk));
    loan::byte_writer writer(sink.function(), grouping);
    loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
    return {sink.bytes, outcome};
}

struct dialogue_case {
    std::string input;
    std::string output;
    int status;
    std::string message;
};

TEST(dialogue, conversations)
{
    const std::string one_pass = rate_prompt + amounts_prompt + table_5_1000_500 + rate_prompt;
    const dialogue_case cases[] = {
        {"5\r\n1000 500\r\n-1\r\n", one_pass, 0, ""},
        {"5\n1000\n500\n-1\n", one_pass, 0, ""},
        {"5 1000 500 -1", one_pass, 0, ""},
        {"5 1000 500\x1a-1", one_pass, 0, ""},
        {"5 1000 500", one_pass, 0, ""},
        {"-1\n5 1000 500\n", rate_prompt, 0, ""},
        {"", rate_prompt, 0, ""},
        {"  \r\n\r\n", rate_prompt, 0, ""},
        // Negative zero is not below zero: the dialogue goes on with the table of rate 0.
        {"-0 1000 1000 -1",
         rate_prompt + amounts_prompt +
             "\r\n"
             " Study Years   Graduation Debt  Payment Years \r\n"
             "----------------------------------------------\r\n"
             "     4             4000.00              4\r\n"
             "     5             5000.00              5\r\n"
             "     6             6000.00              6\r\n"
             "     7             7000.00              7\r\n"
             "     8             8000.00              8\r\n"
             "     9             9000.00              9\r\n"
             "    10            10000.00             10\r\n"
             "\r\n" +
             rate_prompt,
         0, ""},
        // Failed reads: no table, a message, status 1.
        {"5%\n", rate_prompt + amounts_prompt, 1,
         "loan-projection: in \"5%\", 5 was read as the interest rate; '%' is not part of a number, so the loan "
         "amount cannot begin there"},
        {"5\n1000, 500\n", rate_prompt + amounts_prompt, 1,
         "loan-projection: in \"1000,\", 1000 was read as the loan amount; ',' is not part of a number (there is "
         "no digit grouping, and the decimal point is '.'), so the payment amount cannot begin there"},
        {"-\n", rate_prompt, 1, "loan-projection: the interest rate \"-\" has no digits"},
        {"5 1000", rate_prompt + amounts_prompt, 1,
         "loan-projection: expected the payment amount, found the end of input"},
        {"5\t\t1000 500\n- 1", one_pass, 1, "loan-projection: the interest rate \"-\" has no digits"},
        {"1e400 1000 500", rate_prompt, 1,
         "loan-projection: the interest rate is out of range: its magnitude exceeds 1.7976931348623157e308"},
        {"5 1000 -1e400", rate_prompt + amounts_prompt, 1,
         "loan-projection: the payment amount is out of range: its magnitude exceeds 1.7976931348623157e308"},
    };
    for (const dialogue_case& c : cases) {
        for (const auto grouping : {loan::output_grouping::by_line, loan::output_grouping::immediate}) {
            for (const std::size_t chunk : {loan::block_size, std::size_t{1}}) {
                const run_result r = run(c.input, grouping, chunk);
                EXPECT_EQ(r.output, c.output) << c.input;
                EXPECT_EQ(r.outcome.exit_status, c.status) << c.input;
                EXPECT_EQ(r.outcome.message, c.message) << c.input;
            }
        }
    }
}

TEST(dialogue, infinite_debts_are_written_as_inf)
{
    const run_result r = run("5 1e308 100 -1");
    EXPECT_EQ(r.outcome.exit_status, 0);
    EXPECT_NE(r.output.find("     4                +INF            100\r\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("    10                +INF            100\r\n"), std::string::npos) << r.output;
}

TEST(dialogue, many_scenarios_on_one_line)
{
    std::string input;
    for (int i = 0; i < 2000; ++i) input += "5 1000 500 ";
    input += "-1";
    const run_result r = run(input);
    EXPECT_EQ(r.outcome.exit_status, 0);
    std::string expected = rate_prompt;
    for (int i = 0; i < 2000; ++i) expected += amounts_prompt + table_5_1000_500 + rate_prompt;
    EXPECT_EQ(r.output, expected);
}

TEST(dialogue, messages_name_what_was_typed)
{
    const std::string long_mantissa(60, '7');
    struct row {
        std::string input;
        std::string message;
    };
    const row rows[] = {
        // A number begun but not finished: the token as typed, and what it lacks.
        {"5e 1000 500", "the interest rate \"5e\" has no digits after the exponent"},
        {"5E+\n", "the interest rate \"5E+\" has no digits after the exponent"},
        {"5e-x", "the interest rate \"5e-\" has no digits after the exponent"},
        {"5 .", "the loan amount \".\" has no digits"},
        {"5 1000 +.e", "the payment amount \"+.\" has no digits"},
        {"-.", "the interest rate \"-.\" has no digits"},
        {"+", "the interest rate \"+\" has no digits"},
        {".", "the interest rate \".\" has no digits"},
        // A long token is shortened in the middle and keeps its ending.
        {"5 " + long_mantissa + ".25e-",
         "the loan amount \"" + std::string(32, '7') + "...e-\" has no digits after the exponent"},
        {"5 " + std::string(37, '1') + "e+ ",
         "the loan amount \"" + std::string(37, '1') + "e+\" has no digits after the exponent"},
        // A byte that cannot begin a number is named as before.
        {"5 x", "expected the loan amount, found 'x'"},
        {"5 1000 \n\n", "expected the payment amount, found the end of input"},
        {"5 1000 \t,", "expected the payment amount, found ','"},
        {"\x7f", "expected the interest rate, found byte 0x7F"},
        {"abc", "expected the interest rate, found 'a'"},
        {std::string("\0", 1), "expected the interest rate, found byte 0x00"},
        {"5 1000 \x1b[2J", "expected the payment amount, found byte 0x1B"},
        {"5 1000 \xff", "expected the payment amount, found byte 0xFF"},
    };
    for (const row& r : rows) {
        const run_result result = run(r.input);
        EXPECT_EQ(result.outcome.exit_status, 1) << r.input;
        EXPECT_EQ(result.outcome.message, "loan-projection: " + r.message) << r.input;
    }
}

TEST(dialogue, a_byte_right_after_a_number_is_quoted_with_it)
{
    // When the byte that stops a read directly follows the previous number,
    // the message quotes the run as typed, names the value the number went
    // to and says why the rest was not read.
    const std::string not_grouped = " (there is no digit grouping, and the decimal point is '.')";
    const std::string not_hex = " (there are no hexadecimal numbers)";
    struct row {
        std::string input;
        std::string message;
        std::size_t chunk = loan::block_size;
    };
    const row rows[] = {
        {"5%\n1000 500\n",
         "in \"5%\", 5 was read as the interest rate; '%' is not part of a number, so the loan amount "
         "cannot begin there"},
        {"5 1,000 500", "in \"1,000\", 1 was read as the loan amount; ',' is not part of a number" + not_grouped +
                            ", so the payment amount cannot begin there"},
        {"5,5 1000 500", "in \"5,5\", 5 was read as the interest rate; ',' is not part of a number" + not_grouped +
                             ", so the loan amount cannot begin there"},
        {"0x10", "in \"0x10\", 0 was read as the interest rate; 'x' is not part of a number" + not_hex +
                     ", so the loan amount cannot begin there"},
        {"5 -0XFF", "in \"-0XFF\", -0 was read as the loan amount; 'X' is not part of a number" + not_hex +
                        ", so the payment amount cannot begin there"},
        {"10x",
         "in \"10x\", 10 was read as the interest rate; 'x' is not part of a number, so the loan amount cannot "
         "begin there"},
        // After the table: the payment's run, and the rate that cannot begin.
        {"5 1000 500$ -1",
         "in \"500$\", 500 was read as the payment amount; '$' is not part of a number, so the "
         "interest rate cannot begin there"},
        {"5 1000 500 5 1000 500 1e2% 1000 500",
         "in \"1e2%\", 1e2 was read as the interest rate; '%' is not part of a number, so the loan amount cannot "
         "begin there"},
        {"5.%",
         "in \"5.%\", 5. was read as the interest rate; '%' is not part of a number, so the loan amount cannot "
         "begin there"},
        // The run ends at white space or a carriage return; a long one is cut.
        {"5%abc def",
         "in \"5%abc\", 5 was read as the interest rate; '%' is not part of a number, so the loan amount "
         "cannot begin there"},
        {"5%ab\r\ncd",
         "in \"5%ab\", 5 was read as the interest rate; '%' is not part of a number, so the loan amount "
         "cannot begin there"},
        {"5%" + std::string(30, 'a'), "in \"5%" + std::string(24, 'a') +
                                          "...\", 5 was read as the interest rate; '%' is not part of a number, so the "
                                          "loan amount cannot begin there"},
        {std::string(60, '7') + "%", "in \"" + std::string(32, '7') + "...%\", " + std::string(32, '7') +
                                         "... was read as the interest rate; '%' is not part of a number, so the loan "
                                         "amount cannot begin there"},
        // Bytes that are not printable, or would end the quote, are escaped.
        {"5\xe2\x82\xac",
         "in \"5\\xE2\\x82\\xAC\", 5 was read as the interest rate; byte 0xE2 is not part of a "
         "number, so the loan amount cannot begin there"},
        {"5\"x\\y",
         "in \"5\\\"x\\\\y\", 5 was read as the interest rate; '\"' is not part of a number, so the loan "
         "amount cannot begin there"},
        // Only the bytes already read are quoted: the message never waits for more.
        {"5%abc",
         "in \"5%\", 5 was read as the interest rate; '%' is not part of a number, so the loan amount cannot "
         "begin there",
         1},
        // Anything between the number and the byte: the message names the byte alone.
        {"5 %", "expected the loan amount, found '%'"},
        {"5\n%", "expected the loan amount, found '%'"},
        {"5\x1a%", "expected the loan amount, found the end of input"},
        {"5+x", "the loan amount \"+\" has no digits"},
    };
    for (const row& r : rows) {
        const run_result result = run(r.input, loan::output_grouping::by_line, r.chunk);
        EXPECT_EQ(result.outcome.exit_status, 1) << r.input;
        EXPECT_EQ(result.outcome.message, "loan-projection: " + r.message) << r.input;
    }
}

TEST(dialogue, a_failed_read_is_reported_whatever_the_prompt)
{
    // The input fails (EIO) after these bytes: never taken for the end of input.
    struct row {
        std::string before_failure;
        std::string output;
    };
    const std::string one_pass = rate_prompt + amounts_prompt + table_5_1000_500 + rate_prompt;
    const row rows[] = {
        {"", rate_prompt},
        {"  \n", rate_prompt},
        {"5 ", rate_prompt + amounts_prompt},
        {"5 1000", rate_prompt + amounts_prompt},
        {"5 1000 500 ", one_pass},
        // The number may not be complete: the failure comes first.
        {"5 1000 500 -1", one_pass},
    };
    for (const row& r : rows) {
        loan_test::string_sink sink;
        loan::byte_reader reader(loan_test::string_source(r.before_failure, loan::block_size, EIO));
        loan::byte_writer writer(sink.function(), loan::output_grouping::by_line);
        const loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
        EXPECT_EQ(outcome.exit_status, 1) << r.before_failure;
        EXPECT_EQ(outcome.message, "loan-projection: cannot read standard input: Input/output error")
            << r.before_failure;
        EXPECT_EQ(sink.bytes, r.output) << r.before_failure;
    }
}

TEST(dialogue, stops_at_the_first_failed_write)
{
    // Nothing can be written from the start: the dialogue must stop there with
    // the write error, not read on and report the bad token that follows.
    int attempts = 0;
    loan::byte_reader reader(loan_test::string_source("5 1000 500 abc"));
    loan::byte_writer writer(
        [&attempts](std::span<const char>) {
            ++attempts;
            return ENOSPC;
        },
        loan::output_grouping::immediate);
    const loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.message, "loan-projection: cannot write to standard output: No space left on device");
    EXPECT_EQ(attempts, 1);
    // The rate was never read.
    EXPECT_EQ(loan_test::rest_of(reader), "5 1000 500 abc");
}

}  // namespace
