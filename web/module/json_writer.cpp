// The JSON writer's escaping: a quote, a backslash and bytes below 0x20 are
// escaped, every other byte passes as it is (the texts are UTF-8 already).
#include "json_writer.hpp"

namespace loan::page {

void json_text::separate()
{
    if (need_comma) text += ',';
    need_comma = false;
}

void json_text::key(std::string_view name)
{
    separate();
    string_value(name);
    text += ':';
    need_comma = false;
}

void json_text::open(char bracket)
{
    separate();
    text += bracket;
}

void json_text::close(char bracket)
{
    text += bracket;
    need_comma = true;
}

void json_text::string_value(std::string_view value)
{
    separate();
    text += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (c == '\n') {
            text += "\\n";
        } else if (byte < 0x20) {
            constexpr std::string_view hex = "0123456789abcdef";
            text += "\\u00";
            text += hex[byte / 16];
            text += hex[byte % 16];
        } else {
            text += c;
        }
    }
    text += '"';
    need_comma = true;
}

void json_text::number_value(long value)
{
    separate();
    text += std::to_string(value);
    need_comma = true;
}

void json_text::boolean_value(bool value)
{
    separate();
    text += value ? "true" : "false";
    need_comma = true;
}

}  // namespace loan::page
