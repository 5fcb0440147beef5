/*
 * Turns the argument strings into one command value and builds the help and version texts, leaving
 * all printing and exiting to the caller. parse_command_line goes through the arguments from left
 * to right and gives the first one that looks like an option to option_argument, whose answer is
 * final even when it is an error. Operands are only remembered on the way and matter once the scan
 * ends without an option. Both kinds of error get their wording from usage_error, and text typed
 * by the user enters a message only through quoted.
 */
#include "command_line.hpp"

#include <array>
#include <optional>

#include "dialogue.hpp"
#include "input_messages.hpp"

#ifndef LOAN_PROJECTION_VERSION
#error "LOAN_PROJECTION_VERSION must be defined: the build passes the project's version"
#endif

namespace loan {

namespace {

// An argument is quoted in a message up to this many bytes.
constexpr std::size_t quoted_argument_limit = 40;

// Callers pass the bare problem; the hint is added here, so "extra operand 'x'" goes on with "
// (try '", the program's name and " --help')".
command_line usage_error(std::string_view problem)
{
    std::string text(problem);
    text += " (try '";
    text += program_name;
    text += " --help')";
    return {command::usage_error, program_message(text)};
}

std::string quoted(std::string_view argument)
{
    std::string text = "'";
    // The quotes stand outside the limited part, so the closing one is present even when a long
    // argument is cut.
    text += printable_text(argument, quoted_argument_limit);
    text += '\'';
    return text;
}

// An argument that begins with "--", without them: the option it names, or
// abbreviates, or nothing.
std::optional<command> long_option(std::string_view name)
{
    // The names begin with different letters, so every prefix is unambiguous.
    if (name.empty()) return std::nullopt;
    // The typed name must be a prefix of the full one: "he" and "help" match, "helpx" does not. An
    // added option sharing a first letter with these would be decided by the order of the tests.
    if (std::string_view("help").starts_with(name)) return command::help;
    if (std::string_view("version").starts_with(name)) return command::version;
    return std::nullopt;
}

// One argument that begins with '-' and is neither "-" nor "--".
command_line option_argument(std::string_view argument)
{
    if (argument.starts_with("--")) {
        const std::string_view body = argument.substr(2);
        const std::size_t equals = body.find('=');
        // For "--help=x" the body is "help=x", equals is 4 and the name "help". Without '=' equals
        // is npos and substr takes the whole body; "--=x" leaves an empty name, which is
        // unrecognized.
        const std::optional<command> what = long_option(body.substr(0, equals));
        if (!what) return usage_error("unrecognized option " + quoted(argument));
        if (equals != std::string_view::npos) {
            // long_option yields only help or version, so two messages are enough; a third option
            // would need its own. An abbreviation is reported by its full name: "--he=1" names
            // '--help'.
            return usage_error(*what == command::help ? "option '--help' doesn't allow an argument"
                                                      : "option '--version' doesn't allow an argument");
        }
        return {*what, {}};
    }
    // Grouped short options: the first one decides.
    switch (argument[1]) {
    // argument[1] exists because the caller passes on only arguments of at least two bytes. "-hV"
    // gives help, and the V is never looked at.
    case 'h':
        return {command::help, {}};
    case 'V':
        return {command::version, {}};
    default:
        return usage_error("invalid option -- " + quoted(argument.substr(1, 1)));
    }
}

// `text` with every LF replaced by `line_end`.
std::string with_line_ends(std::string_view text, std::string_view line_end)
{
    std::string result;
    for (const char c : text) {
        if (c == '\n') {
            // Only LF is looked at, so the texts must use LF alone: a CR LF in them would become
            // CR CR LF when line_end is CR LF.
            result += line_end;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

command_line parse_command_line(std::span<const char* const> arguments)
{
    // Options count wherever they stand, as getopt_long moves operands behind
    // them; an operand is an error only when no option decided first.
    std::optional<std::string_view> first_operand;
    bool options_ended = false;
    for (const char* const text : arguments) {
        const std::string_view argument(text);
        // The size test comes before argument[0] is read. It also makes an empty argument and a
        // lone "-" operands, as is everything after "--", even a second "--".
        if (options_ended || argument.size() < 2 || argument[0] != '-') {
            if (!first_operand) first_operand = argument;
        } else if (argument == "--") {
            options_ended = true;
        } else {
            // Ends the scan: "x --help" gives help in spite of the operand, while "--bad --help"
            // is a usage error.
            return option_argument(argument);
        }
    }
    // "-- --help" arrives here with '--help' as the operand; "--" alone leaves none and starts the
    // dialogue. The optional keeps an empty argument apart from no operand at all.
    if (first_operand) return usage_error("extra operand " + quoted(*first_operand));
    return {command::dialogue, {}};
}

// The option names and exit statuses are written out by hand, so a change to long_option,
// option_argument or usage_error_status must be repeated here.
std::string help_text(std::string_view line_end)
{
    return with_line_ends(
        "Usage: loan-projection [OPTION]\n"
        "Project student loan debt at graduation and the years of repayment.\n"
        "\n"
        "Asks for a yearly interest rate in percent, then for the amount borrowed at the\n"
        "start of every study year and the amount repaid in every repayment year: the\n"
        "prompts go to standard output, and the numbers are read from standard input,\n"
        "several to a line if you like. For 4 to 10 years of study it writes the debt\n"
        "at graduation and the whole years of repayment (at most 100), then asks again,\n"
        "until a negative rate or the end of the input.\n"
        "\n"
        "  -h, --help     display this help and exit\n"
        "  -V, --version  output version information and exit\n"
        "\n"
        "Exit status:\n"
        "  0  a negative rate, or the end of the input at the rate prompt\n"
        "  1  input that is not a number or is beyond the range of a double, the end\n"
        "     of the input at the amounts prompt, or input or output that failed; a\n"
        "     one-line message on standard error says which\n"
        "  2  an argument other than the options above\n"
        "\n"
        "When the reader of standard output goes away, the program ends at once,\n"
        "without a message: by SIGPIPE, or with status 141 on Windows.\n"
        "\n"
        "Full documentation: man loan-projection, or README.md in the Windows package\n",
        line_end);
}

std::string version_text(std::string_view line_end)
{
    // The version is joined to its neighbours as adjacent string literals, so the macro must
    // expand to a quoted string.
    return with_line_ends("loan-projection " LOAN_PROJECTION_VERSION
                          "\n"
                          "Copyright (C) 2026 The loan-projection developers\n"
                          "License: MIT <https://opensource.org/licenses/MIT>\n"
                          "This is free software: you are free to change and redistribute it.\n"
                          "There is NO WARRANTY, to the extent permitted by law.\n",
                          line_end);
}

}  // namespace loan
