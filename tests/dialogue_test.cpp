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

run_result run(const std::string& input, bool buffered = true, std::size_t chunk = loan::block_size)
{
    loan_test::string_sink sink;
    loan::byte_reader reader(loan_test::string_source(input, chunk));
    loan::byte_writer writer(sink.function(), buffered);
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
        {"5%\n", rate_prompt + amounts_prompt, 1, "loan-projection: expected the loan amount, found '%'"},
        {"5\n1000,500\n", rate_prompt + amounts_prompt, 1,
         "loan-projection: expected the payment amount, found ','"},
        {"-\n", rate_prompt, 1, "loan-projection: expected the interest rate, found the end of the line"},
        {".", rate_prompt, 1, "loan-projection: expected the interest rate, found the end of input"},
        {"5e\n", rate_prompt, 1, "loan-projection: expected the interest rate, found the end of the line"},
        {"abc", rate_prompt, 1, "loan-projection: expected the interest rate, found 'a'"},
        {"5 1000", rate_prompt + amounts_prompt, 1,
         "loan-projection: expected the payment amount, found the end of input"},
        {"5 1000 \x1b[2J", rate_prompt + amounts_prompt, 1,
         "loan-projection: expected the payment amount, found byte 0x1B"},
        {"5\t\t1000 500\n- 1", one_pass, 1, "loan-projection: expected the interest rate, found a space"},
        {std::string("\0", 1), rate_prompt, 1, "loan-projection: expected the interest rate, found byte 0x00"},
        {"5 1000 \xff", rate_prompt + amounts_prompt, 1,
         "loan-projection: expected the payment amount, found byte 0xFF"},
        {"1e400 1000 500", rate_prompt, 1,
         "loan-projection: the interest rate is out of range: its magnitude exceeds 1.7976931348623157e308"},
        {"5 1000 -1e400", rate_prompt + amounts_prompt, 1,
         "loan-projection: the payment amount is out of range: its magnitude exceeds 1.7976931348623157e308"},
    };
    for (const dialogue_case& c : cases) {
        for (const bool buffered : {true, false}) {
            for (const std::size_t chunk : {loan::block_size, std::size_t{1}}) {
                const run_result r = run(c.input, buffered, chunk);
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

TEST(dialogue, a_failed_write_ends_the_dialogue_with_a_message)
{
    // The sink fails once the table has started: the dialogue must not go on
    // as if the output had been delivered.
    std::string written;
    loan::byte_reader reader(loan_test::string_source("5 1000 500 5 1000 500 -1"));
    loan::byte_writer writer(
        [&written](std::span<const char> bytes) {
            if (written.size() > 100) return ENOSPC;
            written.append(bytes.data(), bytes.size());
            return 0;
        },
        false);
    const loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_EQ(outcome.message.rfind("loan-projection: cannot write to standard output: ", 0), 0U)
        << outcome.message;
    EXPECT_LT(written.size(), 200U);
}

}  // namespace
