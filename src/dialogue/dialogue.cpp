#include "dialogue.hpp"

#include <optional>
#include <system_error>

#include "input_messages.hpp"
#include "number_scanner.hpp"
#include "projection.hpp"
#include "projection_table.hpp"

namespace loan {

namespace {

// What failed, then why, as the system says it.
std::string system_failure_text(std::string_view action, int error)
{
    std::string text(action);
    text += ": " + std::generic_category().message(error);
    return text;
}

dialogue_outcome failure(std::string_view message) { return {1, program_message(message)}; }

// Flushes pending output; the dialogue's end when a write has failed.
std::optional<dialogue_outcome> output_failure(byte_writer& output)
{
    output.flush();
    if (output.error() == 0) return std::nullopt;
    return dialogue_outcome{1, output_failure_message(output.error())};
}

struct read_value {
    double value = 0.0;
    // Set when the dialogue must end here instead of using value.
    std::optional<dialogue_outcome> stop;
    // The number as typed, when a byte that is not white space follows it.
    std::string typed;
};

// Flushes pending output (so a prompt is visible while the program waits),
// then reads one number named `what`. An input that ends cleanly ends the
// dialogue normally only where end_is_normal says so. `previous` is the value
// read just before, named `previous_what`: a byte left over right after it
// is reported with it.
read_value read_number(byte_reader& input, byte_writer& output, std::string_view what, bool end_is_normal,
                       const read_value& previous, std::string_view previous_what)
{
    if (std::optional<dialogue_outcome> stop = output_failure(output)) return {0.0, stop, {}};
    const scan_result scan = scan_number(input);
    // A read that failed is not the end of the input, whatever the scan made
    // of the bytes before it: they may not be all the user typed.
    if (input.error() != 0) return {0.0, failure(system_failure_text("cannot read standard input", input.error())), {}};
    if (scan.status == scan_status::number) return {scan.value, std::nullopt, scan.typed};
    if (scan.status == scan_status::no_input && end_is_normal) return {0.0, dialogue_outcome{0, {}}, {}};
    // The byte that stopped this scan is the one that ended the previous number.
    if (scan.status == scan_status::not_a_number && !previous.typed.empty()) {
        std::string_view rest = input.buffered();
        rest.remove_prefix(rest.empty() ? 0 : 1);
        return {0.0, failure(leftover_message(previous_what, previous.typed, what, scan.stop, rest)), {}};
    }
    return {0.0, failure(scan_failure_message(what, scan)), {}};
}

// A line end closing the amounts prompt's line, the heading, the rule and
// the rows, each line flushed as it ends.
void write_table(byte_writer& output, const projection_rows& rows)
{
    output.end_line();
    output.write_line(table_heading);
    output.write_line(table_rule);
    for (const projection_row& row : rows) output.write_line(row_text(row).view());
}

}  // namespace

std::string program_message(std::string_view text)
{
    std::string message(program_name);
    message += ": ";
    message += text;
    return message;
}

std::string output_failure_message(int error)
{
    return program_message(system_failure_text("cannot write to standard output", error));
}

dialogue_outcome run_dialogue(byte_reader& input, byte_writer& output)
{
    output.write(rate_prompt);
    read_value payment;  // the value read before each rate, none at first
    for (;;) {
        const read_value rate = read_number(input, output, "interest rate", true, payment, "payment amount");
        if (rate.stop) return *rate.stop;
        // Negative zero compares equal to zero and so goes on, like zero.
        if (rate.value < 0) break;

        output.write(amounts_prompt);
        const read_value loan = read_number(input, output, "loan amount", false, rate, "interest rate");
        if (loan.stop) return *loan.stop;
        payment = read_number(input, output, "payment amount", false, loan, "loan amount");
        if (payment.stop) return *payment.stop;

        write_table(output, project_table(rate.value, loan.value, payment.value));
        output.end_line();
        output.write(rate_prompt);
    }
    if (std::optional<dialogue_outcome> stop = output_failure(output)) return *stop;
    return {0, {}};
}

}  // namespace loan
