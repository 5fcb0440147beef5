// A field's bytes go through the program's own number scanner, so the page
// takes exactly the tokens the console takes; what follows the number decides
// the message. The messages name the byte at fault where it is printable.
#include "field_reading.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

#include "byte_streams.hpp"
#include "number_scanner.hpp"

namespace loan::page {

namespace {

enum class field_name { rate, loan, payment };

std::string quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

bool is_printable(int c) { return c > ' ' && c < 0x7f; }

// What to say when the field does not hold a number: what to do about it, in
// the words of the page. `after` is the byte that stopped the scan, and
// `number_first` says whether a good number stood before it.
std::string bad_field_message(field_name field, const scan_result& scan, int after, bool number_first)
{
    const bool rate = field == field_name::rate;
    switch (scan.status) {
    case scan_status::no_input:
        if (rate) return "Enter the interest rate in percent a year, such as 5.";
        if (field == field_name::loan) return "Enter the amount borrowed each study year, such as 1000.";
        return "Enter the amount repaid each repayment year, such as 500.";
    case scan_status::out_of_range:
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
    if (after == '%') return rate ? "Leave out the % sign: 5 means 5 % a year." : "Leave out the % sign.";
    if (number_first && after == '.') return "Use at most one point in a number.";
    if (!rate && (after == '$' || after >= 0x80)) return "Write the amount without a currency sign, such as 1000.";
    if (is_printable(after)) {
        return quoted(std::string(1, static_cast<char>(after))) +
               " cannot be part of a number: use digits and one point.";
    }
    return "Use only digits and one point, such as 4.5.";
}

field_reading read_field(std::string_view text, field_name field)
{
    std::size_t offset = 0;
    byte_reader reader([text, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), text.size() - offset);
        std::copy_n(text.data() + offset, n, block.data());
        offset += n;
        return read_result{n, 0};
    });
    const scan_result scan = scan_number(reader);
    if (scan.status == scan_status::no_input) return {"empty", 0, bad_field_message(field, scan, scan.stop, false)};
    if (scan.status != scan_status::number) return {"bad", 0, bad_field_message(field, scan, scan.stop, false)};
    int c = reader.peek();
    if (c != end_of_input && !is_white_space(c)) return {"bad", 0, bad_field_message(field, scan, c, true)};
    while (is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != end_of_input) {
        const bool another_number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        return {"bad", 0, another_number ? "Enter one number only." : bad_field_message(field, scan, c, true)};
    }
    if (field == field_name::rate && scan.value < 0) {
        // The console stops at a negative rate; here it is simply not a rate.
        return {"bad", 0, "The interest rate cannot be negative: enter 0 or more."};
    }
    return {"number", scan.value, {}};
}

}  // namespace

field_readings read_fields(const field_texts& texts)
{
    field_readings read{{read_field(texts.rate, field_name::rate), read_field(texts.loan, field_name::loan),
                         read_field(texts.payment, field_name::payment)},
                        std::nullopt};
    const auto& [rate, loan_amount, payment] = read.fields;
    if (rate.message.empty() && loan_amount.message.empty() && payment.message.empty()) {
        read.inputs = projection_inputs{rate.value, loan_amount.value, payment.value};
    }
    return read;
}

}  // namespace loan::page
