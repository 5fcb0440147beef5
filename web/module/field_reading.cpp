// A field's bytes go through the program's own number scanner, so the page
// takes exactly the tokens the console takes; what follows the number decides
// the message. The messages name the byte at fault where it is printable.
#include "field_reading.hpp"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "byte_streams.hpp"
#include "number_scanner.hpp"
#include "projection_algorithm.hpp"

namespace loan::page {

namespace {

enum class field_name { rate, loan, payment, within };

constexpr const char* within_range_message = "Enter 1 to 100 years: the count stops at 100.";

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
        if (field == field_name::within) return "Enter the years to repay within, such as 10.";
        return "Enter the amount repaid each repayment year, such as 500.";
    case scan_status::out_of_range:
        if (field == field_name::within) return within_range_message;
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
    if ((field == field_name::loan || field == field_name::payment) && (after == '$' || after >= 0x80))
        return "Write the amount without a currency sign, such as 1000.";
    if (is_printable(after)) {
        return quoted(std::string(1, static_cast<char>(after))) +
               " cannot be part of a number: use digits and one point.";
    }
    return "Use only digits and one point, such as 4.5.";
}

field_reading bad(std::string message) { return {"bad", 0, std::move(message), {}}; }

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
    if (scan.status == scan_status::no_input) return {"empty", 0, bad_field_message(field, scan, scan.stop, false), {}};
    if (scan.status != scan_status::number) return bad(bad_field_message(field, scan, scan.stop, false));
    int c = reader.peek();
    if (c != end_of_input && !is_white_space(c)) return bad(bad_field_message(field, scan, c, true));
    while (is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != end_of_input) {
        const bool another_number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        return bad(another_number ? "Enter one number only." : bad_field_message(field, scan, c, true));
    }
    if (field == field_name::rate && scan.value < 0) {
        // The console stops at a negative rate; here it is simply not a rate.
        return bad("The interest rate cannot be negative: enter 0 or more.");
    }
    if (field == field_name::within) {
        if (!(scan.value >= 1 && scan.value <= max_payment_years)) return bad(within_range_message);
        if (scan.value != static_cast<int>(scan.value)) return bad("Enter whole years, such as 10.");
    }
    const std::size_t first = text.find_first_not_of(" \t\n\v\f");
    return {"number", scan.value, {}, text.substr(first, text.find_last_not_of(" \t\n\v\f") + 1 - first)};
}

}  // namespace

field_readings read_fields(const field_texts& texts)
{
    field_readings read{{read_field(texts.rate, field_name::rate), read_field(texts.loan, field_name::loan),
                         read_field(texts.payment, field_name::payment), read_field(texts.within, field_name::within)},
                        std::nullopt};
    const auto& [rate, loan_amount, payment, within] = read.fields;
    if (std::all_of(read.fields.begin(), read.fields.end(), [](const field_reading& f) { return f.message.empty(); })) {
        read.inputs =
            projection_inputs{rate.value, loan_amount.value, payment.value, static_cast<int>(within.value), rate.token};
    }
    return read;
}

}  // namespace loan::page
