// What the user is told when a number cannot be read: the value that was
// expected, and what stood in its place, the token quoted as typed when a
// number was begun, or the whole run as typed when the byte that stopped the
// read follows the previous number directly. One line of printable text,
// whatever the input bytes; without the program's name, which the caller adds.
#pragma once

#include <string>
#include <string_view>

#include "number_scanner.hpp"

namespace loan {

// Printable ASCII, the space included: what a message may quote as it is.
inline bool is_printable(int c) { return c >= ' ' && c < 0x7f; }

// A byte as a reader can see it: 'x', a space, the end of the line, byte 0x1B.
std::string describe_byte(int c);

// `text` fit to be quoted on one line: printable ASCII as it stands, with a
// backslash before '\' and '"', every other byte as \xHH; cut after `limit`
// bytes, with "..." in place of the rest.
std::string printable_text(std::string_view text, std::size_t limit);

// The message for a scan that did not give a number; `what` names the value,
// such as "interest rate".
std::string scan_failure_message(std::string_view what, const scan_result& scan);

// The message for a value `what` that cannot begin at the byte `stop`, which
// directly follows the number `typed` read for `previous_what`. `rest` holds
// bytes already read after `stop`; the run is quoted up to white space.
std::string leftover_message(std::string_view previous_what, std::string_view typed, std::string_view what, int stop,
                             std::string_view rest);

}  // namespace loan
