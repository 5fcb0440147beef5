// A field's bytes go through the program's own number scanner, so the page
// takes exactly the tokens the console takes; what follows the number decides
// the message. The messages name the byte at fault where it is printable.
#include "field_reading.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "byte_streams.hpp"
#include "input_messages.hpp"
#include "number_scanner.hpp"

namespace loan::page {

namespace {

std::string quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

// Through the long overload, as the rest of the module writes whole numbers.
std::string whole_text(double value) { return std::to_string(static_cast<long>(value)); }

// The field's message with its limits written in for "{least}" and "{most}".
std::string with_limits(std::string_view message, const field_definition& field)
{
    std::string text;
    while (!message.empty()) {
        const std::size_t brace = message.find('{');
        text += message.substr(0, brace);
        if (brace == std::string_view::npos) break;
        message.remove_prefix(brace);
        if (message.starts_with("{least}")) {
            text += whole_text(field.least);
            message.remove_prefix(7);
        } else if (message.starts_with("{most}")) {
            text += whole_text(field.most);
            message.remove_prefix(6);
        } else {
            text += '{';
            message.remove_prefix(1);
        }
    }
    return text;
}

// What to say when the field does not hold a number: what to do about it, in
// the words of the page. `after` is the byte that stopped the scan, and
// `number_first` says whether a good number stood before it.
std::string unreadable_message(const field_definition& field, const scan_result& scan, int after, bool number_first)
{
    switch (scan.status) {
    case scan_status::no_input:
        return std::string(field.empty_message);
    case scan_status::out_of_range:
        if (field.kind == field_kind::whole) return with_limits(field.range_message, field);
        return "Too large: the largest that works is about 1.8 \u00d7 10^308.";
    case scan_status::no_exponent_digits:
        return "Add digits after the e, as in 1e3, or leave out the e.";
    case scan_status::no_digits:
        return "Add digits: " + quoted(scan.typed) + " alone is not a number.";
    case scan_status::number:
    case scan_status::not_a_number:
        break;
    }
    if (after == ',') return "Leave out commas; a point marks decimals, as in 4.5.";
    if (after == '%') {
        return field.display == field_display::as_typed ? "Leave out the % sign: 5 means 5 % a year."
                                                         : "Leave out the % sign.";
    }
    if (number_first && after == '.') return "Use at most one point in a number.";
    if (field.display == field_display::amount && (after == '$' || after >= 0x80))
        return "Write the amount without a currency sign, such as 1000.";
    if (is_printable(after)) {
        return quoted(std::string(1, static_cast<char>(after))) +
               " cannot be part of a number: use digits and one point.";
    }
    return "Use only digits and one point, such as 4.5.";
}

field_reading invalid(std::string message) { return {field_state::invalid, 0, std::move(message), {}}; }

// `text` without the white space around it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_white_space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && is_white_space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The number's limits: a value below `least` or, for a whole field, outside
// its range or not whole, has its message.
std::optional<std::string> outside_limits(const field_definition& field, double value)
{
    if (field.kind == field_kind::whole) {
        if (!(value >= field.least && value <= field.most)) return with_limits(field.range_message, field);
        if (value != static_cast<int>(value)) return "Enter whole years, such as 10.";
    } else if (value < field.least) {
        // The console stops at a negative rate; here it is simply not a rate.
        return with_limits(field.below_message, field);
    }
    return std::nullopt;
}

field_reading read_field(std::string_view text, const field_definition& field)
{
    std::size_t offset = 0;
    byte_reader reader([text, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), text.size() - offset);
        std::copy_n(text.data() + offset, n, block.data());
        offset += n;
        return read_result{n, 0};
    });
    const scan_result scan = scan_number(reader);
    if (scan.status == scan_status::no_input) {
        return {field_state::empty, 0, unreadable_message(field, scan, scan.stop, false), {}};
    }
    if (scan.status != scan_status::number) return invalid(unreadable_message(field, scan, scan.stop, false));
    int c = reader.peek();
    if (c != end_of_input && !is_white_space(c)) return invalid(unreadable_message(field, scan, c, true));
    while (is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != end_of_input) {
        const bool another_number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        return invalid(another_number ? "Enter one number only." : unreadable_message(field, scan, c, true));
    }
    if (std::optional<std::string> message = outside_limits(field, scan.value)) return invalid(std::move(*message));
    return {field_state::number, scan.value, {}, trimmed(text)};
}

}  // namespace

field_readings read_fields(const field_texts& texts)
{
    field_readings read{};
    for (std::size_t i = 0; i < field_count; ++i) read.fields[i] = read_field(texts[i], page_fields[i]);
    if (std::all_of(read.fields.begin(), read.fields.end(),
                    [](const field_reading& f) { return f.state == field_state::number; })) {
        read.inputs = projection_inputs{read[field_index("rate")].value, read[field_index("loan")].value,
                                        read[field_index("payment")].value,
                                        static_cast<int>(read[field_index("within")].value)};
    }
    return read;
}

}  // namespace loan::page
