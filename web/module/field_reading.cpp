// A field's bytes go through the program's own number scanner, so the page
// takes exactly the tokens the console takes; what follows the number decides
// the message. The messages name the byte at fault where it is printable.
#include "field_reading.hpp"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <numeric>
#include <span>
#include <utility>

#include "byte_streams.hpp"
#include "input_messages.hpp"
#include "number_scanner.hpp"
#include "written_number.hpp"

namespace loan::page {

namespace {

std::string quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

// Through the long overload, as the rest of the module writes whole numbers.
std::string whole_text(double value) { return std::to_string(static_cast<long>(value)); }

// A field's limits where the fields stand: its least and most, the most set
// by another field's choice where it depends on one, and the unit that
// choice names (`choice` its entry, or null).
struct field_limits {
    double least;
    double most;
    std::string_view unit;
    const choice_limit* choice = nullptr;
};

// `text` without the white space around it.
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && is_white_space(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && is_white_space(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

field_limits limits_of(const field_definition& field, const field_texts& texts)
{
    field_limits limits{field.least, field.most, {}};
    if (field.most_set_by.empty()) return limits;
    for (std::size_t i = 0; i < field_count; ++i) {
        if (page_fields[i].key != field.most_set_by) continue;
        const std::string_view choice = trimmed(texts[i]);
        const std::span<const choice_limit>::iterator limit =
            std::find_if(field.most_by_choice.begin(), field.most_by_choice.end(),
                         [choice](const choice_limit& l) { return l.choice == choice; });
        if (limit != field.most_by_choice.end()) return {field.least, limit->most, limit->unit, &*limit};
    }
    return limits;
}

// The field's message with its limits written in for "{least}", "{most}"
// and "{unit}".
std::string with_limits(std::string_view message, const field_limits& limits)
{
    std::string text;
    while (!message.empty()) {
        const std::size_t brace = message.find('{');
        text += message.substr(0, brace);
        if (brace == std::string_view::npos) break;
        message.remove_prefix(brace);
        if (message.starts_with("{least}")) {
            text += whole_text(limits.least);
            message.remove_prefix(7);
        } else if (message.starts_with("{most}")) {
            text += whole_text(limits.most);
            message.remove_prefix(6);
        } else if (message.starts_with("{unit}")) {
            text += limits.unit;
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
std::string unreadable_message(const field_definition& field, const field_limits& limits, const scan_result& scan,
                               int after, bool number_first, const number_separators& separators)
{
    switch (scan.status) {
    case scan_status::no_input:
        return std::string(field.empty_message);
    case scan_status::out_of_range:
        if (field.kind == field_kind::whole) return with_limits(field.range_message, limits);
        return "Too large: the largest that works is about 1.8 \u00d7 10^308.";
    case scan_status::no_exponent_digits:
        return "Add digits after the e, as in 1e3, or leave out the e.";
    case scan_status::no_digits:
        return "Add digits: " + quoted(scan.typed) + " alone is not a number.";
    case scan_status::number:
    case scan_status::not_a_number:
        break;
    }
    // What the written number's rules did not recognise reaches the scanner
    // as written; a decimal in the reader's own way shows how to write one,
    // a whole number where the field takes whole numbers.
    const std::string example = field.kind == field_kind::whole
                                    ? std::string(field.example_text)
                                    : std::string("4") + (separators.decimal == "," ? "," : ".") + "5";
    if (number_first && after == '.') return "Use at most one decimal point in a number.";
    if (is_printable(after)) {
        return quoted(std::string(1, static_cast<char>(after))) + " cannot be part of a number: use digits, as in " +
               example + ".";
    }
    return "Use only digits, as in " + example + ".";
}

field_reading invalid(std::string message) { return {field_state::invalid, 0, std::move(message), {}}; }

// The number's limits: a value below `least` or, for a whole field, outside
// its range or not whole, has its message.
std::optional<std::string> outside_limits(const field_definition& field, const field_limits& limits, double value)
{
    if (field.kind == field_kind::whole) {
        if (!(value >= limits.least && value <= limits.most)) return with_limits(field.range_message, limits);
        if (value != static_cast<int>(value)) return with_limits(field.whole_message, limits);
    } else if (value < limits.least) {
        // The console stops at a negative rate; here it is simply not a rate.
        return with_limits(field.below_message, limits);
    }
    return std::nullopt;
}

// A choice field holds one of its texts, white space around it allowed: its
// value is the choice's place in the list.
field_reading read_choice(std::string_view text, const field_definition& field, const field_limits& limits)
{
    const std::string_view choice = trimmed(text);
    if (choice.empty()) return {field_state::empty, 0, std::string(field.empty_message), {}};
    for (std::size_t i = 0; i < field.choices.size(); ++i) {
        if (choice == field.choices[i]) return {field_state::number, static_cast<double>(i), {}, std::string(choice)};
    }
    return invalid(with_limits(field.range_message, limits));
}

// A number as the student writes it, as the scanner reads it, within `limits`.
field_reading read_number(std::string_view written_text, const field_definition& field, const field_limits& limits,
                          const number_separators& separators)
{
    const written_number written = read_written_number(written_text, separators, field.unit);
    if (!written.readable) return invalid(written.message);
    const std::string_view text = written.normalized;
    const auto message = [&](int after, bool number_first, const scan_result& scan) {
        return unreadable_message(field, limits, scan, after, number_first, separators);
    };
    // The console's input ends at the end-of-file mark, and the scanner's
    // reader with it; a field has no such end, so there the mark is a byte
    // that is not part of a number rather than the end of what was typed.
    if (text.find(end_of_file_mark) != std::string_view::npos) {
        return invalid(message(end_of_file_mark, false, {scan_status::not_a_number, 0, end_of_file_mark, {}}));
    }
    std::size_t offset = 0;
    byte_reader reader([text, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), text.size() - offset);
        std::copy_n(text.data() + offset, n, block.data());
        offset += n;
        return read_result{n, 0};
    });
    const scan_result scan = scan_number(reader);
    if (scan.status == scan_status::no_input) return {field_state::empty, 0, message(scan.stop, false, scan), {}};
    if (scan.status != scan_status::number) return invalid(message(scan.stop, false, scan));
    // A text passed on with a space inside it that groups nothing holds two
    // numbers, whatever stops the scan first.
    const bool two_numbers = trimmed(text).find(' ') != std::string_view::npos;
    int c = reader.peek();
    if (c != end_of_input && !is_white_space(c)) {
        return invalid(two_numbers ? "Enter one number only." : message(c, true, scan));
    }
    while (is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != end_of_input) {
        const bool another_number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        return invalid(another_number ? "Enter one number only." : message(c, true, scan));
    }
    if (std::optional<std::string> limit = outside_limits(field, limits, scan.value)) return invalid(std::move(*limit));
    return {field_state::number, scan.value, {}, std::string(trimmed(text))};
}

// A number written with one of its field's units after it (white space
// between allowed): that unit's entry, and the text before it; else null and
// the text.
struct unit_written {
    const choice_limit* unit;
    std::string_view number;
};

unit_written unit_of(std::string_view text, const field_definition& field)
{
    const std::string_view written = trimmed(text);
    for (const choice_limit& limit : field.most_by_choice) {
        // The plural first: "months" ends with no singular but its own.
        for (const std::string_view word : {limit.unit, limit.one}) {
            if (written.size() > word.size() && written.ends_with(word)) {
                return {&limit, written.substr(0, written.size() - word.size())};
            }
        }
    }
    return {nullptr, text};
}

// `count` of `written`'s unit where the choice counts in `now`'s: the same
// time as a whole number of `now`'s unit, or what to enter instead.
field_reading counted_again(long count, const choice_limit& written, const choice_limit& now)
{
    assert(count >= 0);
    const long periods = count * now.per_year;
    const long whole = periods / written.per_year;
    if (periods % written.per_year == 0) {
        return {field_state::number, static_cast<double>(whole), {}, std::to_string(whole)};
    }
    return invalid(std::to_string(count) + " " + std::string(count == 1 ? written.one : written.unit) +
                   " is not a whole number of " + std::string(now.unit) + ": enter " + std::to_string(whole) + " or " +
                   std::to_string(whole + 1) + ", or go back to " + std::string(written.choice_words) + ".");
}

field_reading read_field(std::string_view written_text, const field_definition& field, const field_limits& limits,
                         const number_separators& separators)
{
    if (field.kind == field_kind::choice) return read_choice(written_text, field, limits);
    const unit_written written = unit_of(written_text, field);
    if (!written.unit) return read_number(written_text, field, limits, separators);
    // Within the limits of the unit it is written in.
    const field_limits own{field.least, written.unit->most, written.unit->unit, written.unit};
    field_reading read = read_number(written.number, field, own, separators);
    if (read.state != field_state::number || !limits.choice || limits.choice == written.unit) return read;
    return counted_again(static_cast<long>(read.value), *written.unit, *limits.choice);
}

}  // namespace

field_readings read_fields(const field_texts& texts, const number_separators& separators)
{
    field_readings read{};
    for (std::size_t i = 0; i < field_count; ++i) {
        read.fields[i] = read_field(texts[i], page_fields[i], limits_of(page_fields[i], texts), separators);
    }
    if (std::all_of(read.fields.begin(), read.fields.end(),
                    [](const field_reading& f) { return f.state == field_state::number; })) {
        const auto whole = [&read](std::size_t index) { return static_cast<int>(read[index].value); };
        // A choice's place in its list; interest_starts lists interest_start's
        // values in order, payments_a_year whole numbers.
        const auto choice = [&read](std::size_t index) { return static_cast<std::size_t>(read[index].value); };
        const std::string& payments = read[field_index("per_year")].token;
        const int per_year = std::accumulate(payments.begin(), payments.end(), 0,
                                             [](int n, char digit) { return 10 * n + (digit - '0'); });
        read.inputs =
            projection_inputs{read[field_index("rate")].value,
                              read[field_index("loan")].value,
                              read[field_index("payment")].value,
                              whole(field_index("within")),
                              payment_plan{per_year, static_cast<interest_start>(choice(field_index("interest_from"))),
                                           whole(field_index("grace"))},
                              whole(field_index("from"))};
    }
    return read;
}

}  // namespace loan::page
