// The process's standard input, output and error as raw byte streams. All
// text translation is the program's own (CR dropped on input, CR LF written
// on output), so on Windows the streams are put in binary mode. Reads return
// whatever one system read delivers (a line at a time at a terminal).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace loan {

// Binary mode on Windows; elsewhere a write to a closed pipe becomes an error
// the dialogue can report instead of a signal that ends the process silently.
void prepare_standard_streams();

bool standard_output_is_terminal();

// At most block.size() bytes; 0 at the end of input or on a read error.
std::size_t read_standard_input(std::span<char> block);

// Writes all bytes; returns 0 or the errno value of the failure.
int write_standard_output(std::span<const char> bytes);

// One line (the CR LF is added) on standard error, best effort.
void write_standard_error_line(std::string_view text);

}  // namespace loan
