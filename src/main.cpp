// loan-projection: asks for an interest rate and the yearly loan and payment
// amounts, and prints the debt at graduation and the years of repayment for 4
// to 10 years of study, until a negative rate or the end of the input.
#include "console_streams.hpp"
#include "dialogue.hpp"

int main()
{
    loan::prepare_standard_streams();
    loan::byte_reader input(loan::read_standard_input);
    loan::byte_writer output(loan::write_standard_output, loan::standard_output_is_terminal()
                                                              ? loan::output_grouping::immediate
                                                              : loan::output_grouping::by_line);
    const loan::dialogue_outcome outcome = loan::run_dialogue(input, output);
    if (!outcome.message.empty()) loan::write_standard_error_line(outcome.message, output.line_open());
    return outcome.exit_status;
}
