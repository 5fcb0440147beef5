// The process's standard input, output and error as raw byte streams. All
// text translation is the program's own (CR dropped on input, CR LF written
// on output), so on Windows the streams are put in binary mode. Reads return
// whatever one system read delivers (a line at a time at a terminal); a
// descriptor left non-blocking by a parent is waited on, never busy-polled.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "byte_streams.hpp"

namespace loan {

// Binary mode on Windows; elsewhere a write to a closed pipe or past a file
// size limit becomes an error the dialogue can report, instead of a signal
// that ends the process silently.
void prepare_standard_streams();

bool standard_output_is_terminal();

// At most block.size() bytes; a count of 0 at the end of input, or the errno
// value of a failed read.
read_result read_standard_input(std::span<char> block);

// Writes all bytes; returns 0 or the errno value of the failure.
int write_standard_output(std::span<const char> bytes);

// One message line (the CR LF is added) on standard error, best effort. When
// a prompt is still open on the terminal both streams share, the message
// starts on a line of its own.
void write_standard_error_line(std::string_view text, bool prompt_open);

}  // namespace loan
