#include "number_scanner.hpp"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace loan {

namespace {

// Halfway points between adjacent doubles have at most 767 significant
// digits, so a token cut after more digits than that, with one nonzero digit
// appended when anything nonzero was cut, rounds exactly as the whole token.
constexpr std::size_t kept_digits = 800;
// Decimal exponents are saturated here: far beyond any double, far below overflow.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000;

bool is_white_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f';
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

std::int64_t saturate(std::int64_t v)
{
    return v > exponent_limit ? exponent_limit : (v < -exponent_limit ? -exponent_limit : v);
}

// The significant digits of a token and the power of ten that scales them:
// value = digits * 10^scale.
struct decimal_digits {
    std::string digits;
    bool cut_nonzero = false;
    std::int64_t scale = 0;

    void add(int c, bool after_point)
    {
        if (digits.empty() && c == '0') {
            if (after_point) scale = saturate(scale - 1);
            return;
        }
        if (digits.size() < kept_digits) {
            digits.push_back(static_cast<char>(c));
            if (after_point) scale = saturate(scale - 1);
            return;
        }
        cut_nonzero = cut_nonzero || c != '0';
        if (!after_point) scale = saturate(scale + 1);
    }
};

scan_result convert(decimal_digits d, bool negative, std::int64_t exponent, int stop)
{
    const double zero = negative ? -0.0 : 0.0;
    if (d.digits.empty()) return {scan_status::number, zero, stop};
    if (d.cut_nonzero) {
        d.digits.push_back('1');
        d.scale -= 1;
    }
    const std::int64_t power = saturate(d.scale + exponent);
    // The value lies in [10^leading, 10^(leading + 1)).
    const std::int64_t leading = static_cast<std::int64_t>(d.digits.size()) - 1 + power;
    if (leading > 308) return {scan_status::out_of_range, 0.0, stop};
    // Below 10^-325, less than half the smallest subnormal: rounds to zero.
    if (leading < -325) return {scan_status::number, zero, stop};

    std::string text = std::move(d.digits);
    text.push_back('e');
    text += std::to_string(power);
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports both ends as out of range: too large, or too small
    // even for a subnormal.
    if (result.ec == std::errc::result_out_of_range) {
        if (leading >= 0) return {scan_status::out_of_range, 0.0, stop};
        return {scan_status::number, zero, stop};
    }
    return {scan_status::number, negative ? -value : value, stop};
}

}  // namespace

scan_result scan_number(byte_reader& input)
{
    int c = input.peek();
    while (is_white_space(c)) {
        input.skip();
        c = input.peek();
    }
    if (c == end_of_input) return {scan_status::no_input, 0.0, c};

    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        input.skip();
        c = input.peek();
    }

    decimal_digits mantissa;
    bool any_digit = false;
    for (; is_digit(c); c = input.peek()) {
        mantissa.add(c, false);
        any_digit = true;
        input.skip();
    }
    if (c == '.') {
        input.skip();
        for (c = input.peek(); is_digit(c); c = input.peek()) {
            mantissa.add(c, true);
            any_digit = true;
            input.skip();
        }
    }
    if (!any_digit) return {scan_status::not_a_number, 0.0, c};

    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        input.skip();
        c = input.peek();
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            input.skip();
            c = input.peek();
        }
        if (!is_digit(c)) return {scan_status::not_a_number, 0.0, c};
        for (; is_digit(c); c = input.peek()) {
            exponent = saturate(exponent * 10 + (c - '0'));
            input.skip();
        }
        if (exponent_negative) exponent = -exponent;
    }
    return convert(std::move(mantissa), negative, exponent, c);
}

}  // namespace loan
