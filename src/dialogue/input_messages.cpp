#include "input_messages.hpp"

#include "contract.hpp"

namespace loan {

namespace {

constexpr std::string_view hex_digits = "0123456789ABCDEF";
// After the byte that stopped a read, a run is quoted up to this many bytes.
constexpr std::size_t quoted_rest_limit = 24;

void append_hex(std::string& text, int c)
{
    LOAN_CHECK_BOUND(c >= 0 && c <= 0xff);
    text.push_back(hex_digits[static_cast<std::size_t>(c) / 16]);
    text.push_back(hex_digits[static_cast<std::size_t>(c) % 16]);
}

// Why a byte right after a number is no part of it, where a likely intent is
// known: digit grouping or a decimal comma, a hexadecimal prefix.
std::string_view reason_for(int stop, std::string_view typed)
{
    if (stop == ',') return " (there is no digit grouping, and the decimal point is '.')";
    const bool zero = typed == "0" || typed == "+0" || typed == "-0";
    if (zero && (stop == 'x' || stop == 'X')) return " (there are no hexadecimal numbers)";
    return {};
}

}  // namespace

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
    if (c > ' ' && c < 0x7f) return {'\'', static_cast<char>(c), '\''};
    std::string text = "byte 0x";
    append_hex(text, c);
    return text;
}

std::string printable_text(std::string_view text, std::size_t limit)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            result += "...";
            break;
        }
        const int c = static_cast<unsigned char>(text[i]);
        if (c == '\\' || c == '"') {
            result.push_back('\\');
            result.push_back(static_cast<char>(c));
        } else if (is_printable(c)) {
            result.push_back(static_cast<char>(c));
        } else {
            result += "\\x";
            append_hex(result, c);
        }
    }
    return result;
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

std::string leftover_message(std::string_view previous_what, std::string_view typed, std::string_view what, int stop,
                             std::string_view rest)
{
    // The run ends where the next read would skip white space (or drop a
    // carriage return).
    std::size_t run = 0;
    while (run < rest.size() && !is_white_space(static_cast<unsigned char>(rest[run])) && rest[run] != '\r') ++run;
    const std::string stop_byte(1, static_cast<char>(stop));

    std::string text = "in \"";
    // The token holds only digits, signs, points and exponent letters.
    text += typed;
    text += printable_text(stop_byte, 1);
    text += printable_text(rest.substr(0, run), quoted_rest_limit);
    text += "\", ";
    text += typed;
    text += " was read as the ";
    text += previous_what;
    text += "; ";
    text += describe_byte(stop);
    text += " is not part of a number";
    text += reason_for(stop, typed);
    text += ", so the ";
    text += what;
    text += " cannot begin there";
    return text;
}

}  // namespace loan
