// The question-and-answer loop: rate prompt, rate, amounts prompt, two amounts,
// table, and again until a negative rate or the end of the input. Input that
// is not a number, a number beyond the double range, input that cannot be
// read and output that cannot be written each end the dialogue with exit
// status 1 and a one-line message; no table is ever computed from a value
// that was not read. Works on abstract byte streams; writes no standard error
// itself.
#pragma once

#include <string>
#include <string_view>

#include "byte_streams.hpp"

namespace loan {

// The program's name, which begins every message it writes.
inline constexpr std::string_view program_name = "loan-projection";

// A message line as the program writes it: its name, ": " and the text.
std::string program_message(std::string_view text);

// The message for a write to standard output that failed with the errno
// value `error`.
std::string output_failure_message(int error);

inline constexpr std::string_view rate_prompt = "Enter interest rate (in %, -ve to stop): ";
inline constexpr std::string_view amounts_prompt = "Enter loan and payment amounts: ";

struct dialogue_outcome {
    int exit_status;
    // Empty on a normal stop; otherwise one line of text without a line end.
    std::string message;
};

dialogue_outcome run_dialogue(byte_reader& input, byte_writer& output);

}  // namespace loan
