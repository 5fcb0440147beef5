// A field's text as written, read with arbitrary separators, for each unit.
// Whatever the bytes: a refusal has a message of valid UTF-8; a reading is
// either plain (the scanner's characters alone, and then the scanner reads it
// whole, and its digits are the text's digits, in order, with at most one
// zero added after the decimals) or the text passed on (then a piece of the
// text, which the scanner does not read as one number); and reading what was
// read gives it back. Scanner texts are read unchanged where the full stop
// does not group.
// The input: a byte choosing the unit (its low bits) and Indian grouping (its
// top bit), then the grouping separator and the decimal separator, each ended
// by a NUL byte, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_streams.hpp"
#include "number_scanner.hpp"
#include "written_number.hpp"

namespace {

using loan::page::number_unit;

void require(bool condition)
{
    if (!condition) std::abort();
}

// The next piece of the input up to a NUL byte or the end.
std::string_view next_piece(std::string_view& input)
{
    const std::size_t end = input.find('\0');
    const std::string_view piece = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return piece;
}

// UTF-8 as RFC 3629 has it: shortest forms, no surrogates, nothing past U+10FFFF.
bool valid_utf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        unsigned low = 0x80;
        unsigned high = 0xBF;  // the range of the byte after the lead
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[i + k]);
            if (k == 1 ? byte < low || byte > high : (byte & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The scanner's characters in its order: sign, digits with at most one
// point, then an exponent letter after a digit, its sign and digits.
struct plain_shape {
    bool plain = false;
    bool complete = false;  // a digit before any exponent, and one after its letter
};

plain_shape shape_of(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool mantissa_digit = false;
    for (; i < text.size() && is_digit(text[i]); ++i) mantissa_digit = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && is_digit(text[i]); ++i) mantissa_digit = true;
    }
    bool exponent_digit = true;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E') && mantissa_digit) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        exponent_digit = i < text.size();
        for (; i < text.size() && is_digit(text[i]); ++i) {
        }
    }
    return {i == text.size(), i == text.size() && mantissa_digit && exponent_digit};
}

// Whether the scanner reads `text` as one number, with nothing but white
// space after it (out of range counts: the number is whole).
bool scanned_whole(const std::string& text)
{
    loan::byte_reader reader(loan_test::string_source(text));
    const loan::scan_result scan = loan::scan_number(reader);
    if (scan.status != loan::scan_status::number && scan.status != loan::scan_status::out_of_range) return false;
    int c = reader.peek();
    while (loan::is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    return c == loan::end_of_input;
}

std::string digits_of(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (is_digit(c)) digits.push_back(c);
    }
    return digits;
}

std::string_view trimmed_ascii(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\n\v\f");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n\v\f") - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const number_unit unit = static_cast<number_unit>((data[0] & 0x7f) % 3);
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string group(next_piece(input));
    const std::string decimal(next_piece(input));
    const loan::page::number_separators separators{group, decimal, (data[0] & 0x80) != 0};
    const std::string text(input);

    const loan::page::written_number read = loan::page::read_written_number(text, separators, unit);
    if (!read.readable) {
        require(!read.message.empty() && valid_utf8(read.message));
        return 0;
    }
    require(read.message.empty());
    const plain_shape shape = shape_of(read.normalized);
    if (shape.complete) {
        require(scanned_whole(read.normalized));
        // Nothing computed: the digits are the text's, at most one zero more.
        const std::string written = digits_of(text);
        const std::string plain = digits_of(read.normalized);
        require(plain == written || (plain == written + "0" && read.normalized.ends_with("0") &&
                                     read.normalized.find_first_of("eE") == std::string::npos));
    } else if (!shape.plain) {
        // Passed on: a piece of the text, its sign perhaps written as '-',
        // which the scanner does not take as one number (carriage returns,
        // which the scanner drops, and its end-of-file mark aside).
        const std::string_view n = read.normalized;
        const bool signed_piece =
            (n.starts_with('-') || n.starts_with('+')) && text.find(n.substr(1)) != std::string::npos;
        require(text.find(n) != std::string::npos || signed_piece);
        if (n.find_first_of("\r\x1a") == std::string_view::npos) require(!scanned_whole(read.normalized));
    }
    // Reading settles at once.
    const loan::page::written_number again = loan::page::read_written_number(read.normalized, separators, unit);
    require(again.readable && again.normalized == read.normalized);

    // The scanner's own texts go on as they are, where the full stop does
    // not group.
    if (group != "." && text.find_first_of("\r\x1a") == std::string::npos && scanned_whole(text) &&
        shape_of(trimmed_ascii(text)).plain) {
        require(read.normalized == trimmed_ascii(text));
    }
    return 0;
}
