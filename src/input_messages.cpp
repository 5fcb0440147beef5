/*
 * Turns a failed number scan into one sentence for the user, choosing the wording by the scan's
 * status and naming the byte where the scan stopped when there is nothing better to show.
 */
#include "input_messages.hpp"

namespace loan {

std::string describe_byte(int c)
{
    switch (c) {
    case end_of_input:
        return "the end of input";
    case '\n':
        return "the end of the line";
    case ' ':
        return "a space";
    case '\t':
        return "a tab";
    default:
        break;
    }
    // Control bytes, DEL and everything from 0x80 up fall through to hexadecimal, which keeps the
    // message printable.
    if (c > ' ' && c < 0x7f) return {'\'', static_cast<char>(c), '\''};
    constexpr std::string_view hex_digits = "0123456789ABCDEF";
    std::string text = "byte 0x";
    // Two digits suffice only for c from 0 to 255: 27 gives 27 / 16 = 1 and 27 % 16 = 11, so "byte
    // 0x1B".
    text.push_back(hex_digits[static_cast<std::size_t>(c) / 16]);
    text.push_back(hex_digits[static_cast<std::size_t>(c) % 16]);
    return text;
}

std::string scan_failure_message(std::string_view what, const scan_result& scan)
{
    std::string text;
    switch (scan.status) {
    case scan_status::no_digits:
    case scan_status::no_exponent_digits:
        // The token holds only digits, signs, points and exponent letters,
        // so it can be quoted as it stands.
        text = "the ";
        text += what;
        text += " \"" + scan.typed + "\" has no digits";
        if (scan.status == scan_status::no_exponent_digits) text += " after the exponent";
        return text;
    case scan_status::out_of_range:
        text = "the ";
        text += what;
        text += " is out of range: its magnitude exceeds 1.7976931348623157e308";
        return text;
    // A successful scan would also get the "expected" wording, so callers must check the status
    // first.
    case scan_status::number:
    case scan_status::no_input:
    case scan_status::not_a_number:
        break;
    }
    text = "expected the ";
    text += what;
    text += ", found " + describe_byte(scan.stop);
    return text;
}

}  // namespace loan
