// The process's standard input, output and error as raw byte streams. All
// text translation is the program's own (CR dropped on input, CR LF written
// in the table), so on Windows the streams are put in binary mode. Reads
// return whatever one system read delivers (a line at a time at a terminal);
// a descriptor left non-blocking by a parent is waited on, never busy-polled.
// Messages, help and version texts end their lines as the platform does.
#pragma once

#include <span>
#include <string_view>

#include "byte_streams.hpp"

namespace loan {

// The line end of messages and of the help and version texts: LF, and CR LF
// on Windows. The dialogue's own output always ends its lines in CR LF.
#ifdef _WIN32
inline constexpr std::string_view text_line_end = "\r\n";
#else
inline constexpr std::string_view text_line_end = "\n";
#endif

// Binary mode on Windows; elsewhere a write to a closed pipe or past a file
// size limit becomes an error the program handles, instead of a signal.
void prepare_standard_streams();

// Where the cursor of the terminal that standard output writes to stands:
// after the program's output and, when standard input is that terminal too,
// after the echo of what was typed (Enter ends a line, Ctrl-D does not).
struct terminal_cursor {
    bool output_is_terminal = false;
    bool input_is_terminal = false;
    bool at_line_start = true;

    void shown(std::span<const char> bytes)
    {
        if (!bytes.empty()) at_line_start = bytes.back() == '\n';
    }
    // Whether a line end is needed before anyone else writes to the terminal.
    [[nodiscard]] bool after_text() const { return output_is_terminal && !at_line_start; }
};

terminal_cursor standard_terminal_cursor();

// Standard input for the dialogue: at most block_size bytes a read.
byte_reader standard_input_reader(terminal_cursor& cursor);

// Standard output for the dialogue: written the moment it is produced at a
// terminal, else collected and written at every line end.
byte_writer standard_output_writer(terminal_cursor& cursor);

// Whether a write failed because the reader of standard output went away.
bool is_closed_output(int error);

// Ends the process as the default action of SIGPIPE does (on Windows, with
// status 141), without a message: what a filter does when its reader is gone.
[[noreturn]] void end_for_closed_output();

// Writes the help or version text; returns the exit status: 0, or 1 with a
// message when the text cannot be written (and quietly as above on a closed
// pipe).
int write_standard_output_text(std::string_view text);

// One message line on standard error, the line end added; best effort.
void write_standard_error_line(std::string_view text);

}  // namespace loan
