#include "amount_text.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "big_integer.hpp"
#include "contract.hpp"
#include "digit_text.hpp"
#include "double_format.hpp"

namespace loan {

namespace {

// Integer and fraction digits together never exceed this many.
constexpr std::size_t digit_limit = 40;
// Digits kept before the zeros, when the decimal-exponent estimate is exact.
constexpr int kept_digits = 19;

// A magnitude in whole units and cents.
struct cents_amount {
    std::uint64_t whole;
    std::uint64_t cents;  // below 100
};

// whole and cents (below 100) with what lies below the cents rounded off: one
// cent more when it is above half a cent, or exactly half and the cents odd
// (ties to even), a carry going into the whole part.
inline cents_amount rounded_cents(std::uint64_t whole, std::uint64_t cents, bool above_half, bool at_half)
{
    if (above_half || (at_half && (cents & 1) != 0)) ++cents;
    if (cents == 100) return {whole + 1, 0};
    return {whole, cents};
}

// whole.cents, with a minus sign when negative and not zero, written so that
// it ends just before `end`; returns where it starts.
inline char* put_cents_text(bool negative, cents_amount amount, char* end)
{
    end = put_two_digits(amount.cents, end);
    *--end = '.';
    end = put_digits(amount.whole, end);
    if (negative && (amount.whole | amount.cents) != 0) *--end = '-';
    return end;
}

// The first `count` digits of `digits`, the rest rounded off to nearest, ties
// to even. A carry out of the first digit adds a digit, so the result may hold
// count + 1 digits.
amount_chars round_digits(std::string_view digits, std::size_t count)
{
    LOAN_CHECK_BOUND(count >= 1 && count <= digits.size());
    amount_chars kept;
    kept.append(digits.substr(0, count));
    const std::string_view rest = digits.substr(count);
    if (rest.empty()) return kept;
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

// A magnitude of 10^19 or more given by its significant digits and the number
// of zeros after them: the integer digits and up to two decimals, or exponent
// form beyond 40 digits.
void append_significant(amount_chars& text, const amount_chars& significant, std::size_t zeros_after)
{
    const std::size_t integer_digits = significant.length + zeros_after;
    if (integer_digits <= digit_limit) {
        text.append(significant.view());
        text.append(zeros_after, '0');
        text.push_back('.');
        text.append(std::min<std::size_t>(2, digit_limit - integer_digits), '0');
        return;
    }
    text.push_back(significant.view()[0]);
    text.push_back('.');
    text.append(significant.view().substr(1));
    text.append(digit_limit - significant.length, '0');
    text.append("e+");
    char exponent[max_whole_number_digits];
    const char* const start = put_digits(integer_digits - 1, exponent + sizeof exponent);
    text.append(std::string_view(start, static_cast<std::size_t>(exponent + sizeof exponent - start)));
}

}  // namespace

char* put_small_amount(double value, char* end)
{
    // The exact binary value rounded to a whole number of cents. The integer
    // part fits 64 bits and 100 times the fraction fits 60 bits, so plain
    // integer arithmetic is exact.
    assert(std::fabs(value) < small_amount_limit);
    const std::uint64_t bits = double_format::bits_of(value);
    const auto [significand, exponent] = double_format::integer_form_of(bits);
    cents_amount amount{0, 0};
    if (exponent >= 0) {
        // Below the limit the exponent is at most 11; the mask keeps the
        // shift defined, and the text within its room, for any other value.
        amount.whole = significand << (exponent & 63);
    } else if (-exponent <= 62) {
        const int shift = -exponent;
        const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
        const std::uint64_t scaled = (significand & mask) * 100;
        const std::uint64_t rest = scaled & mask;
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        amount = rounded_cents(significand >> shift, scaled >> shift, rest > half, rest == half);
    }
    // Otherwise |value| < 2^-10: 100 times it is below half a cent, so 0.00.

    return put_cents_text(double_format::is_negative(bits), amount, end);
}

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
    if (std::bit_cast<double>(magnitude_bits) < small_amount_limit) {
        char digits[max_small_amount_length];
        const char* start = put_small_amount(value, digits + sizeof digits);
        text.append(std::string_view(start, static_cast<std::size_t>(digits + sizeof digits - start)));
        return text;
    }
    const auto [significand, exponent] = integer_form_of(magnitude_bits);
    return exact_amount_text(negative, big_integer_of(significand), exponent);
}

namespace {

// The text of whole + fraction / 2^fraction_bits for whole < 10^19 + 1 and
// fraction < 2^fraction_bits: the fraction rounded to cents, ties to even.
amount_chars exact_small_amount_text(bool negative, std::uint64_t whole, const big_integer& fraction, int fraction_bits)
{
    cents_amount amount{whole, 0};
    if (!is_zero(fraction)) {
        big_integer scaled = fraction;
        multiply_add(scaled, 100, 0);
        big_integer half = big_integer_of(1);
        shift_left(half, fraction_bits - 1);
        const int rest = compare(low_bits(scaled, fraction_bits), half);
        amount = rounded_cents(whole, low_64_bits(shifted_right(scaled, fraction_bits)), rest > 0, rest == 0);
    }
    char digits[max_small_amount_length];
    const char* start = put_cents_text(negative, amount, digits + sizeof digits);
    amount_chars text;
    text.append(std::string_view(start, static_cast<std::size_t>(digits + sizeof digits - start)));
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

    // From 10^19 on, the significant digits are the value scaled by
    // 10^-(k - 18) and rounded to an integer, where k = floor(log10(2^b)) is
    // the decimal exponent estimated from the whole part's binary exponent b
    // (a double's own): they end at 10^zeros_after. When the estimate is one
    // low (values just above a power of ten) this keeps 20 digits, else 19.
    // The fraction's first decimal digit, and a 1 after it for anything below
    // that, decide the rounding as all its digits would.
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
    amount_chars text;
    if (negative) text.push_back('-');
    append_significant(text, round_digits(digits.view(), integer_length - zeros_after), zeros_after);
    return text;
}

}  // namespace loan
