#include "amount_text.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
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

void append_whole_number(amount_chars& text, std::uint64_t value)
{
    char reversed[20];  // 2^64 has 20 digits
    std::size_t n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) text.push_back(reversed[--n]);
}

// |value| < 10^19: the exact binary value rounded to a whole number of cents.
// The integer part fits 64 bits and 100 times the fraction fits 60 bits, so
// plain integer arithmetic is exact.
amount_chars small_amount_text(std::uint64_t bits)
{
    const auto [significand, exponent] = double_format::integer_form_of(bits);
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

    amount_chars text;
    if (double_format::is_negative(bits) && (whole | cents) != 0) text.push_back('-');
    append_whole_number(text, whole);
    text.push_back('.');
    text.push_back(static_cast<char>('0' + cents / 10));
    text.push_back(static_cast<char>('0' + cents % 10));
    return text;
}

// The first `count` digits of `digits`, the rest rounded off to nearest, ties
// to even. A carry out of the first digit adds a digit, so the result may hold
// count + 1 digits.
amount_chars round_digits(std::string_view digits, std::size_t count)
{
    assert(count >= 1 && count < digits.size() && count < max_amount_text_length);
    amount_chars kept;
    kept.append(digits.substr(0, count));
    const std::string_view rest = digits.substr(count);
    const bool above_half =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string_view::npos);
    const bool tie = rest[0] == '5' && !above_half;
    if (above_half || (tie && (kept.chars[count - 1] - '0') % 2 != 0)) {
        std::size_t i = count;
        while (i > 0 && kept.chars[i - 1] == '9') kept.chars[--i] = '0';
        if (i == 0) {
            // All nines: 10...0, one digit longer.
            kept.chars[0] = '1';
            kept.push_back('0');
        } else {
            ++kept.chars[i - 1];
        }
    }
    return kept;
}

// |value| >= 10^19, an integer. The significant digits are the value scaled by
// 10^-(k - 18) and rounded to an integer, where k = floor(log10(2^b)) is the
// decimal exponent estimated from the binary exponent b. When the estimate is
// one low (values just above a power of ten) this keeps 20 digits, else 19.
void append_large_amount(amount_chars& text, std::uint64_t bits)
{
    const auto [significand, exponent] = double_format::integer_form_of(bits);
    const int binary_exponent = exponent + double_format::fraction_bits;
    big_integer value = big_integer_of(significand);
    shift_left(value, exponent);
    const decimal_text all = decimal_digits(value);
    const auto zeros_after = static_cast<std::size_t>(floor_log10_pow2(binary_exponent) - (kept_digits - 1));
    const amount_chars significant = round_digits(all.view(), all.length - zeros_after);
    const std::size_t integer_digits = significant.length + zeros_after;

    if (integer_digits <= digit_limit) {
        text.append(significant.view());
        text.append(zeros_after, '0');
        text.push_back('.');
        text.append(std::min<std::size_t>(2, digit_limit - integer_digits), '0');
        return;
    }
    text.push_back(significant.chars[0]);
    text.push_back('.');
    text.append(significant.view().substr(1));
    text.append(digit_limit - significant.length, '0');
    text.append("e+");
    // integer_digits - 1 is at most 308: two or three digits.
    const std::size_t e = integer_digits - 1;
    if (e >= 100) text.push_back(static_cast<char>('0' + e / 100));
    text.push_back(static_cast<char>('0' + e / 10 % 10));
    text.push_back(static_cast<char>('0' + e % 10));
}

}  // namespace

amount_chars amount_text(double value)
{
    using namespace double_format;
    const std::uint64_t bits = bits_of(value);
    const bool negative = is_negative(bits);
    amount_chars text;
    if (exponent_field(bits) == exponent_field_mask) {
        text.push_back(negative ? '-' : '+');
        text.append((bits & fraction_mask) != 0 ? "NAN" : "INF");
        return text;
    }
    const std::uint64_t magnitude_bits = bits & ~sign_bit;
    if (std::bit_cast<double>(magnitude_bits) < exact_limit) return small_amount_text(bits);
    if (negative) text.push_back('-');
    append_large_amount(text, magnitude_bits);
    return text;
}

namespace {

// value / 2^bits, rounded down.
big_integer shifted_right(const big_integer& value, int bits)
{
    const auto words = static_cast<std::size_t>(bits / 32);
    const int shift = bits % 32;
    big_integer result;
    for (std::size_t i = words; i < value.size; ++i) {
        std::uint64_t pair = value.words[i];
        if (i + 1 < value.size) pair |= std::uint64_t{value.words[i + 1]} << 32;
        result.words[i - words] = static_cast<std::uint32_t>(pair >> shift);
    }
    result.size = value.size > words ? value.size - words : 0;
    while (result.size > 0 && result.words[result.size - 1] == 0) --result.size;
    return result;
}

// value mod 2^bits.
big_integer low_bits(const big_integer& value, int bits)
{
    big_integer result = value;
    const auto words = static_cast<std::size_t>(bits / 32);
    if (words >= result.size) return result;
    const int rest = bits % 32;
    result.words[words] &= rest == 0 ? 0U : (std::uint32_t{1} << rest) - 1;
    for (std::size_t i = words + 1; i < result.size; ++i) result.words[i] = 0;
    result.size = words + 1;
    while (result.size > 0 && result.words[result.size - 1] == 0) --result.size;
    return result;
}

std::uint64_t low_64_bits(const big_integer& value)
{
    std::uint64_t result = 0;
    for (std::size_t i = std::min<std::size_t>(value.size, 2); i > 0; --i) result = result << 32 | value.words[i - 1];
    return result;
}

// The text of whole + fraction / 2^fraction_bits for whole < 10^19 + 1 and
// fraction < 2^fraction_bits: the fraction rounded to cents, ties to even.
amount_chars exact_small_amount_text(bool negative, std::uint64_t whole, const big_integer& fraction, int fraction_bits)
{
    std::uint64_t cents = 0;
    if (!is_zero(fraction)) {
        big_integer scaled = fraction;
        multiply_add(scaled, 100, 0);
        cents = low_64_bits(shifted_right(scaled, fraction_bits));
        big_integer half = big_integer_of(1);
        shift_left(half, fraction_bits - 1);
        const int rest = compare(low_bits(scaled, fraction_bits), half);
        if (rest > 0 || (rest == 0 && (cents & 1) != 0)) ++cents;
        if (cents == 100) {
            cents = 0;
            ++whole;
        }
    }
    amount_chars text;
    if (negative && (whole | cents) != 0) text.push_back('-');
    append_whole_number(text, whole);
    text.push_back('.');
    text.push_back(static_cast<char>('0' + cents / 10));
    text.push_back(static_cast<char>('0' + cents % 10));
    return text;
}

}  // namespace

amount_chars exact_amount_text(bool negative, const big_integer& magnitude, int exponent)
{
    big_integer whole = magnitude;
    big_integer fraction;
    int fraction_bits = 0;
    if (exponent >= 0) {
        shift_left(whole, exponent);
    } else {
        fraction_bits = -exponent;
        whole = shifted_right(magnitude, fraction_bits);
        fraction = low_bits(magnitude, fraction_bits);
    }
    const big_integer limit = big_integer_of(10'000'000'000'000'000'000U);
    if (compare(whole, limit) < 0)
        return exact_small_amount_text(negative, low_64_bits(whole), fraction, fraction_bits);

    // As for a large double: the significant digits end at 10^zeros_after.
    // The fraction's first decimal digit, and a 1 after it for anything
    // below that, decide the rounding as all its digits would.
    const int binary_exponent = bit_length(whole) - 1;
    const auto zeros_after = static_cast<std::size_t>(floor_log10_pow2(binary_exponent) - (kept_digits - 1));
    decimal_text digits = decimal_digits(whole);
    const std::size_t integer_length = digits.length;
    if (!is_zero(fraction)) {
        big_integer tenths = fraction;
        multiply_add(tenths, 10, 0);
        digits.push_back(static_cast<char>('0' + low_64_bits(shifted_right(tenths, fraction_bits))));
        if (!is_zero(low_bits(tenths, fraction_bits))) digits.push_back('1');
    }
    amount_chars significant;
    if (digits.length == integer_length - zeros_after) {
        significant.append(digits.view());
    } else {
        significant = round_digits(digits.view(), integer_length - zeros_after);
    }
    const std::size_t integer_digits = significant.length + zeros_after;

    amount_chars text;
    if (negative) text.push_back('-');
    if (integer_digits <= digit_limit) {
        text.append(significant.view());
        text.append(zeros_after, '0');
        text.push_back('.');
        text.append(std::min<std::size_t>(2, digit_limit - integer_digits), '0');
        return text;
    }
    text.push_back(significant.chars[0]);
    text.push_back('.');
    text.append(significant.view().substr(1));
    text.append(digit_limit - significant.length, '0');
    text.append("e+");
    const std::size_t e = integer_digits - 1;
    if (e >= 100) text.push_back(static_cast<char>('0' + e / 100));
    text.push_back(static_cast<char>('0' + e / 10 % 10));
    text.push_back(static_cast<char>('0' + e % 10));
    return text;
}

}  // namespace loan
