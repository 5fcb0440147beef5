// Reads one decimal number from a byte_reader, token by token: white space
// (space, tab, LF, VT, FF) is skipped, then an optional sign, digits with at most
// one point, and an exponent only after a digit. The byte that stops the scan is
// left unread. The value is the correctly rounded double of the token, however
// many digits it has, in bounded memory. No inf, nan, hex or digit grouping.
#pragma once

#include "byte_streams.hpp"

namespace loan {

enum class scan_status {
    number,        // value holds the number
    no_input,      // the input ended with nothing but white space before it
    not_a_number,  // the token cannot be a number; stop is what ended it
    out_of_range,  // a well-formed number beyond the largest finite double
};

struct scan_result {
    scan_status status;
    double value;
    // The byte that ended the scan and is still unread, or end_of_input.
    int stop;
};

scan_result scan_number(byte_reader& input);

}  // namespace loan
