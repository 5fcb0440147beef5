#include "amount_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "big_integer.hpp"
#include "double_format.hpp"

namespace loan {

namespace {

// Below this the digits are exact; from it on they are rounded to about 20.
constexpr double exact_limit = 1e19;
// Integer and fraction digits together never exceed this many.
constexpr std::size_t digit_limit = 40;
// Digits kept before the zeros, when the decimal-exponent estimate is exact.
constexpr int kept_digits = 19;

std::string two_digits(std::uint64_t cents)
{
    return {static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10)};
}

// |value| < 10^19: the exact binary value rounded to a whole number of cents.
// The integer part fits 64 bits and 100 times the fraction fits 60 bits, so
// plain integer arithmetic is exact.
std::string small_amount_text(double value)
{
    const auto [significand, exponent] = double_format::integer_form_of(double_format::bits_of(value));
    std::uint64_t whole = 0;
    std::uint64_t cents = 0;
    if (exponent >= 0) {
        whole = significand << exponent;
    } else if (-exponent <= 62) {
        const int shift = -exponent;
        whole = significand >> shift;
        const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
        const std::uint64_t scaled = (significand & mask) * 100;
        cents = scaled >> shift;
        const std::uint64_t rest = scaled & mask;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (cents & 1) != 0)) ++cents;
        if (cents == 100) {
            cents = 0;
            ++whole;
        }
    }
    // Otherwise |value| < 2^-10: 100 times it is below half a cent, so 0.00.

    std::string text;
    if (std::signbit(value) && (whole | cents) != 0) text.push_back('-');
    text += std::to_string(whole);
    text.push_back('.');
    text += two_digits(cents);
    return text;
}

// Keeps the first `count` digits of `digits`, rounding the rest off to
// nearest, ties to even. A carry out of the first digit adds a digit.
std::string round_digits(const std::string& digits, std::size_t count)
{
    std::string kept = digits.substr(0, count);
    const std::string_view rest = std::string_view(digits).substr(count);
    const bool above_half =
        !rest.empty() &&
        (rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos));
    const bool tie = !rest.empty() && rest[0] == '5' && !above_half;
    if (above_half || (tie && (kept.back() - '0') % 2 != 0)) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i - 1];
        }
    }
    return kept;
}

// |value| >= 10^19, an integer. The significant digits are the value scaled by
// 10^-(k - 18) and rounded to an integer, where k = floor(log10(2^b)) is the
// decimal exponent estimated from the binary exponent b. When the estimate is
// one low (values just above a power of ten) this keeps 20 digits, else 19.
std::string large_amount_text(double magnitude)
{
    const auto [significand, exponent] = double_format::integer_form_of(double_format::bits_of(magnitude));
    const int binary_exponent = exponent + double_format::fraction_bits;
    big_integer value = big_integer_of(significand);
    shift_left(value, exponent);
    const std::string all = decimal_digits(value);
    const auto zeros_after = static_cast<std::size_t>(floor_log10_pow2(binary_exponent) - (kept_digits - 1));
    const std::string significant = round_digits(all, all.size() - zeros_after);
    const std::size_t integer_digits = significant.size() + zeros_after;

    if (integer_digits <= digit_limit) {
        std::string text = significant;
        text.append(zeros_after, '0');
        text.push_back('.');
        text.append(std::min<std::size_t>(2, digit_limit - integer_digits), '0');
        return text;
    }
    std::string text = significant;
    text.insert(1, 1, '.');
    text.resize(digit_limit + 1, '0');
    text += "e+";
    text += std::to_string(integer_digits - 1);
    return text;
}

}  // namespace

std::string amount_text(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
    const double magnitude = std::fabs(value);
    if (magnitude < exact_limit) return small_amount_text(value);
    std::string text = value < 0 ? "-" : "";
    text += large_amount_text(magnitude);
    return text;
}

}  // namespace loan
