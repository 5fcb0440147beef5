// loan-projection: asks for an interest rate and the yearly loan and payment
// amounts, and prints the debt at graduation and the years of repayment for 4
// to 10 years of study, until a negative rate or the end of the input.
#include "console_streams.hpp"
#include "dialogue.hpp"

int main()
{
    loan::prepare_standard_streams();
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
