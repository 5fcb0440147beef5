// What the user is told when a number cannot be read: the value that was
// expected, and what stood in its place, the token quoted as typed when a
// number was begun. One line of printable text, whatever the input bytes;
// without the program's name, which the caller adds.
#pragma once

#include <string>
#include <string_view>

#include "number_scanner.hpp"

namespace loan {

// A byte as a reader can see it: 'x', a space, the end of the line, byte 0x1B.
std::string describe_byte(int c);

// The message for a scan that did not give a number; `what` names the value,
// such as "interest rate".
std::string scan_failure_message(std::string_view what, const scan_result& scan);

}  // namespace loan
