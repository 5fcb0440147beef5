// Texts the program must write, spelled out by hand for the tests and fuzzers
// that run it.
#pragma once

#include <string>

namespace loan_test {

inline const std::string rate_prompt = "Enter interest rate (in %, -ve to stop): ";
inline const std::string amounts_prompt = "Enter loan and payment amounts: ";
inline const std::string table_heading = " Study Years   Graduation Debt  Payment Years ";
inline const std::string table_rule = "----------------------------------------------";

// Everything after the amounts prompt for 5 %, 1000 and 500: the line end that
// closes the prompt's line, heading, rule, seven rows and the empty line.
// clang-format off
inline const std::string table_5_1000_500 =
    "\r\n" + table_heading + "\r\n" + table_rule + "\r\n"
    "     4             4525.63             13\r\n"
    "     5             5801.91             18\r\n"
    "     6             7142.01             26\r\n"
    "     7             8549.11             40\r\n"
    "     8            10026.56            100\r\n"
    "     9            11577.89            100\r\n"
    "    10            13206.79            100\r\n"
    "\r\n";
// clang-format on

}  // namespace loan_test
