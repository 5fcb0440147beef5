#include "dialogue.hpp"

#include <optional>
#include <string_view>
#include <system_error>

#include "number_scanner.hpp"
#include "projection.hpp"
#include "projection_table.hpp"

namespace loan {

namespace {

constexpr std::string_view rate_prompt = "Enter interest rate (in %, -ve to stop): ";
constexpr std::string_view amounts_prompt = "Enter loan and payment amounts: ";
constexpr int first_study_years = 4;
constexpr int last_study_years = 10;
constexpr std::string_view message_prefix = "loan-projection: ";

// Names a byte so that any input, control characters included, prints safely.
std::string describe(int c)
{
    switch (c) {
    case end_of_input:
        return "the end of input";
    case '\n':
        return "the end of the line";
    case ' ':
        return "a space";
    case '\t':
        return "a tab";
    default:
        break;
    }
    if (c > ' ' && c < 0x7f) return {'\'', static_cast<char>(c), '\''};
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::string text = "byte 0x";
    text.push_back(hex_digits[static_cast<std::size_t>(c) / 16]);
    text.push_back(hex_digits[static_cast<std::size_t>(c) % 16]);
    return text;
}

dialogue_outcome failure(std::string_view message)
{
    std::string text(message_prefix);
    text += message;
    return {1, text};
}

dialogue_outcome write_failure(int error)
{
    return failure("cannot write to standard output: " + std::generic_category().message(error));
}

struct read_value {
    double value = 0.0;
    // Set when the dialogue must end here instead of using value.
    std::optional<dialogue_outcome> stop;
};

// Flushes pending output (so a prompt is visible while the program waits),
// then reads one number named `what`. An input that ends cleanly ends the
// dialogue normally only where end_is_normal says so.
read_value read_number(byte_reader& input, byte_writer& output, std::string_view what,
                       bool end_is_normal)
{
    output.flush();
    if (output.error() != 0) return {0.0, write_failure(output.error())};
    const scan_result scan = scan_number(input);
    switch (scan.status) {
    case scan_status::number:
        return {scan.value, std::nullopt};
    case scan_status::no_input:
        if (end_is_normal) return {0.0, dialogue_outcome{0, {}}};
        break;
    case scan_status::out_of_range:
        return {0.0, failure("the " + std::string(what) +
                             " is out of range: its magnitude exceeds 1.7976931348623157e308")};
    case scan_status::not_a_number:
        break;
    }
    return {0.0, failure("expected the " + std::string(what) + ", found " + describe(scan.stop))};
}

}  // namespace

dialogue_outcome run_dialogue(byte_reader& input, byte_writer& output)
{
    output.write(rate_prompt);
    for (;;) {
        const read_value rate = read_number(input, output, "interest rate", true);
        if (rate.stop) return *rate.stop;
        // Negative zero compares equal to zero and so goes on, like zero.
        if (rate.value < 0) break;

        output.write(amounts_prompt);
        const read_value loan = read_number(input, output, "loan amount", false);
        if (loan.stop) return *loan.stop;
        const read_value payment = read_number(input, output, "payment amount", false);
        if (payment.stop) return *payment.stop;

        write_table_start(output);
        for (int study_years = first_study_years; study_years <= last_study_years; ++study_years) {
            write_row(output, project_row(rate.value, loan.value, payment.value, study_years));
        }
        output.end_line();
        output.write(rate_prompt);
    }
    output.flush();
    if (output.error() != 0) return write_failure(output.error());
    return {0, {}};
}

}  // namespace loan
