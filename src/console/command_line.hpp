// The command line: without arguments the dialogue runs; --help and --version
// (-h, -V) ask for their texts; anything else is a usage error, reported in one
// line. Read as GNU getopt_long reads it: a long option may be shortened to any
// unambiguous prefix, short options may be grouped, "--" ends the options, and
// the first option decides. Writes nothing itself.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace loan {

enum class command { dialogue, help, version, usage_error };

inline constexpr int usage_error_status = 2;

struct command_line {
    command what;
    // For usage_error: the message, one printable line without a line end.
    std::string message;
};

// The arguments after the program's name.
command_line parse_command_line(std::span<const char* const> arguments);

// The texts of --help and --version, every line ended by `line_end`.
std::string help_text(std::string_view line_end);
std::string version_text(std::string_view line_end);

}  // namespace loan
