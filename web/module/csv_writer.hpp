// A small CSV writer for the module's downloads, by RFC 4180: fields are
// put one after another and lines ended with CR LF; a field holding a
// comma, a quote or a line break is quoted, its quotes doubled. Writes text
// only: amounts come as the program's own amount text, whose infinities and
// NaN it writes in words ("infinite", "negative infinite", "not a number"),
// so that a spreadsheet reads every amount as a number or as words. No field
// is written so that a spreadsheet takes it for a formula: one that begins
// with =, +, - or @ and is not a number is written after an apostrophe.
#pragma once

#include <string>
#include <string_view>

namespace loan::page {

struct csv_text {
    std::string text;
    bool line_begun = false;

    void put(std::string_view field);
    void end_line();
};

}  // namespace loan::page
