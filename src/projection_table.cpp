#include "projection_table.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace loan {

namespace {

constexpr std::uint64_t fraction_mask = (std::uint64_t{1} << 52) - 1;

std::string two_digits(std::uint64_t cents)
{
    return {static_cast<char>('0' + cents / 10), static_cast<char>('0' + cents % 10)};
}

// |value| < 10^19: the exact binary value rounded to a whole number of cents.
// The integer part fits 64 bits and 100 times the fraction fits 60 bits, so
// plain integer arithmetic is exact.
std::string small_amount_text(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t significand = biased == 0 ? (bits & fraction_mask)
                                                  : ((bits & fraction_mask) | (fraction_mask + 1));
    const int exponent = biased == 0 ? -1074 : biased - 1075;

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

// All decimal digits of significand * 2^exponent (exponent >= 0).
std::string exact_integer_digits(std::uint64_t significand, int exponent)
{
    // Little-endian base 2^32 words; at most 1024 bits for any double.
    std::vector<std::uint32_t> words{static_cast<std::uint32_t>(significand),
                                     static_cast<std::uint32_t>(significand >> 32)};
    words.insert(words.begin(), static_cast<std::size_t>(exponent / 32), 0U);
    const int bit_shift = exponent % 32;
    if (bit_shift != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& w : words) {
            const std::uint64_t v = (std::uint64_t{w} << bit_shift) | carry;
            w = static_cast<std::uint32_t>(v);
            carry = static_cast<std::uint32_t>(v >> 32);
        }
        if (carry != 0) words.push_back(carry);
    }

    std::string reversed;
    while (!words.empty()) {
        std::uint64_t remainder = 0;
        for (auto it = words.rbegin(); it != words.rend(); ++it) {
            const std::uint64_t v = (remainder << 32) | *it;
            *it = static_cast<std::uint32_t>(v / 1'000'000'000);
            remainder = v % 1'000'000'000;
        }
        while (!words.empty() && words.back() == 0) words.pop_back();
        for (int i = 0; i < 9; ++i) {
            reversed.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    return {reversed.rbegin(), reversed.rend()};
}

// Keeps the first `count` digits of `digits`, rounding the rest off to
// nearest, ties to even. A carry out of the first digit adds a digit.
std::string round_digits(const std::string& digits, std::size_t count)
{
    std::string kept = digits.substr(0, count);
    const std::string_view rest = std::string_view(digits).substr(count);
    const bool above_half = !rest.empty() &&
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
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const int binary_exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    // Exact for binary exponents up to 1099, which covers every double.
    const int estimate = (binary_exponent * 78913) >> 18;
    const std::string all = exact_integer_digits((bits & fraction_mask) | (fraction_mask + 1),
                                                 binary_exponent - 52);
    const std::size_t zeros_after = static_cast<std::size_t>(estimate - 18);
    const std::string significant = round_digits(all, all.size() - zeros_after);
    const std::size_t integer_digits = significant.size() + zeros_after;

    constexpr std::size_t digit_limit = 40;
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

std::string whole_number_text(int value) { return std::to_string(value); }

std::string amount_text(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-NAN" : "+NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "+INF";
    const double magnitude = std::fabs(value);
    if (magnitude < 1e19) return small_amount_text(value);
    std::string text = value < 0 ? "-" : "";
    text += large_amount_text(magnitude);
    return text;
}

std::string right_aligned(std::string_view text, std::size_t width)
{
    std::string padded(width > text.size() ? width - text.size() : 0, ' ');
    padded += text;
    return padded;
}

void write_table_start(byte_writer& output)
{
    output.end_line();
    output.write(table_heading);
    output.end_line();
    output.write(table_rule);
    output.end_line();
}

void write_row(byte_writer& output, const projection_row& row)
{
    output.write(right_aligned(whole_number_text(row.study_years), study_years_width));
    output.write(right_aligned(amount_text(row.graduation_debt), graduation_debt_width));
    output.write(right_aligned(whole_number_text(row.payment_years), payment_years_width));
    output.end_line();
}

}  // namespace loan
