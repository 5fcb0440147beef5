// Reads one decimal number from a byte_reader, token by token: white space
// (space, tab, LF, VT, FF) is skipped, then an optional sign, digits with at most
// one point, and an exponent only after a digit. The byte that stops the scan is
// left unread; what was taken as the start of a number stays taken. The value is
// the correctly rounded double of the token, however many digits it has, in
// bounded memory. No inf, nan, hex or digit grouping.
#pragma once

#include <string>

#include "byte_streams.hpp"

namespace loan {

enum class scan_status {
    number,              // value holds the number
    no_input,            // the input ended with nothing but white space before it
    not_a_number,        // stop cannot begin a number; nothing was taken
    no_digits,           // a sign or a point was taken, but no digit
    no_exponent_digits,  // digits and an exponent letter, but no exponent digits
    out_of_range,        // a well-formed number beyond the largest finite double
};

struct scan_result {
    scan_status status;
    double value;
    // The byte that ended the scan and is still unread, or end_of_input.
    int stop;
    // For no_digits and no_exponent_digits, and for a number directly followed
    // by a byte that is not white space (the next read may fail on that byte
    // and quote the run): the token as typed, shortened in the middle ("...")
    // when it is long. Empty otherwise.
    std::string typed;
};

scan_result scan_number(byte_reader& input);

// The white space between numbers: space, tab, line feed, vertical tab and
// form feed (carriage returns never reach the scanner).
inline bool is_white_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace loan
