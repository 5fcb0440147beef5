// loan-projection: asks for an interest rate and the yearly loan and payment
// amounts, and prints the debt at graduation and the years of repayment for 4
// to 10 years of study, until a negative rate or the end of the input.
#include <span>

#include "command_line.hpp"
#include "console_streams.hpp"
#include "dialogue.hpp"

int main(int argc, char** argv)
{
    loan::prepare_standard_streams();
    const char* const* const argument_texts = argv;
    const std::span<const char* const> arguments(argument_texts, static_cast<std::size_t>(argc));
    const loan::command_line command = loan::parse_command_line(arguments.subspan(argc > 0 ? 1 : 0));
    switch (command.what) {
    case loan::command::help:
        return loan::write_standard_output_text(loan::help_text(loan::text_line_end));
    case loan::command::version:
        return loan::write_standard_output_text(loan::version_text(loan::text_line_end));
    case loan::command::usage_error:
        loan::write_standard_error_line(command.message);
        return loan::usage_error_status;
    case loan::command::dialogue:
        break;
    }

    loan::terminal_cursor cursor = loan::standard_terminal_cursor();
    loan::byte_reader input = loan::standard_input_reader(cursor);
    loan::byte_writer output = loan::standard_output_writer(cursor);
    const loan::dialogue_outcome outcome = loan::run_dialogue(input, output);
    if (loan::is_closed_output(output.error())) loan::end_for_closed_output();
    // The shell's prompt, or the message, must not go on after ours.
    if (cursor.after_text()) output.end_line();
    if (!outcome.message.empty()) loan::write_standard_error_line(outcome.message);
    return outcome.exit_status;
}
