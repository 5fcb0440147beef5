#include "csv_writer.hpp"

namespace loan::page {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at` on, and where they end.
std::size_t digits_end(std::string_view text, std::size_t at)
{
    while (at < text.size() && is_digit(text[at])) ++at;
    return at;
}

// A decimal number as the console reads one and spreadsheets read it too:
// a sign, digits with at most one point, and an exponent after a digit.
bool is_number(std::string_view text)
{
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t whole_end = digits_end(text, at);
    std::size_t end = whole_end;
    if (end < text.size() && text[end] == '.') end = digits_end(text, end + 1);
    // Digits before the point or after it.
    if (end - at - (end > whole_end ? 1 : 0) == 0) return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        end = digits_end(text, exponent);
        if (end == exponent) return false;
    }
    return end == text.size();
}

// An amount's words where the amount text writes a non-finite value.
std::string_view in_words(std::string_view field)
{
    if (field == "+INF") return "infinite";
    if (field == "-INF") return "negative infinite";
    if (field == "+NAN" || field == "-NAN") return "not a number";
    return field;
}

bool taken_for_formula(std::string_view field)
{
    return !field.empty() && std::string_view("=+-@").find(field.front()) != std::string_view::npos &&
           !is_number(field);
}

}  // namespace

void csv_text::put(std::string_view field)
{
    if (line_begun) text += ',';
    line_begun = true;
    field = in_words(field);
    const std::string_view apostrophe = taken_for_formula(field) ? "'" : "";
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        text += apostrophe;
        text += field;
        return;
    }
    text += '"';
    text += apostrophe;
    for (const char c : field) {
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
