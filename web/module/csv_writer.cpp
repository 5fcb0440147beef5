/*
 * Appends CSV to one string, with a flag kept between calls to place the commas.
 */
#include "csv_writer.hpp"

namespace loan::page {

void csv_text::put(std::string_view field)
{
    if (line_begun) text += ',';
    line_begun = true;
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        text += field;
        return;
    }
    text += '"';
    for (const char c : field) {
        // The field a"b comes out as "a""b".
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

void csv_text::end_line()
{
    text += "\r\n";
    // Otherwise the next line would start with a comma.
    line_begun = false;
}

}  // namespace loan::page
