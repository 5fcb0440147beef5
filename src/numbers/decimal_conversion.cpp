#include "decimal_conversion.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <numeric>

#include "big_integer.hpp"
#include "double_format.hpp"
#include "wide_integer.hpp"

namespace loan {

namespace {

// The largest double is below 10^309: a number whose leading digit stands at
// 10^309 or above is out of range.
constexpr std::int64_t largest_leading_power = 308;
// A number whose leading digit stands below 10^-325 is less than 10^-325,
// below half the smallest subnormal (2^-1075, about 2.5e-324), so it rounds to
// zero. (Numbers from 10^-325 on that also round to zero take the exact path.)
constexpr std::int64_t smallest_leading_power = -325;

#if LOAN_PROJECTION_DOUBLE_OPERATIONS_ROUND_ONCE
// Integers up to 2^53 and powers of ten up to 10^22 are exact doubles.
constexpr std::uint64_t max_exact_integer = std::uint64_t{1} << 53;
constexpr int max_exact_power_of_ten = 22;
constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
#endif

std::uint64_t power_of_five(int power)
{
    std::uint64_t result = 1;
    for (int i = 0; i < power; ++i) result *= 5;
    return result;
}

conversion_result rounded(bool negative, std::uint64_t significand, int exponent, bool sticky)
{
    const double value = double_format::nearest_double(negative, significand, exponent, sticky);
    if (std::isinf(value)) return {conversion_status::out_of_range, 0.0};
    return {conversion_status::number, value};
}

// w * 10^power for power in [0, 27]: w * 5^power is exact in 128 bits, and
// the factor 2^power only moves the exponent.
conversion_result exact_product(std::uint64_t w, int power, bool negative)
{
    const wide_product p = multiply_wide(w, power_of_five(power));
    if (p.high == 0) {
        const int shift = std::countl_zero(p.low);
        return rounded(negative, p.low << shift, 63 - shift + power, false);
    }
    const int shift = std::countl_zero(p.high);
    const std::uint64_t top = shift == 0 ? p.high : (p.high << shift) | (p.low >> (64 - shift));
    const bool sticky = (p.low << shift) != 0;
    return rounded(negative, top, 127 - shift + power, sticky);
}

// w / 10^k for k in [1, 27]: w / 5^k to 64 bits and a remainder, by one
// 128-by-64-bit division of the normalised operands; 2^-k moves the exponent.
conversion_result exact_quotient(std::uint64_t w, int k, bool negative)
{
    const int w_shift = std::countl_zero(w);
    const std::uint64_t divisor_unshifted = power_of_five(k);
    const int d_shift = std::countl_zero(divisor_unshifted);
    const std::uint64_t numerator = w << w_shift;
    const std::uint64_t divisor = divisor_unshifted << d_shift;
    // The quotient of numerator * 2^64 (or * 2^63, when the numerator is the
    // larger) by the divisor then has exactly 64 bits.
    const bool numerator_smaller = numerator < divisor;
    const wide_quotient q =
        numerator_smaller ? divide_wide(numerator, 0, divisor) : divide_wide(numerator >> 1, numerator << 63, divisor);
    const int exponent = d_shift - w_shift - (numerator_smaller ? 1 : 0) - k;
    return rounded(negative, q.quotient, exponent, q.remainder != 0);
}

// The value of at most 19 decimal digits.
std::uint64_t value_of_digits(std::string_view digits)
{
    return std::accumulate(digits.begin(), digits.end(), std::uint64_t{0}, [](std::uint64_t value, char c) {
        return value * 10 + static_cast<std::uint64_t>(c - '0');
    });
}

big_integer big_integer_of_digits(std::string_view digits)
{
    constexpr std::size_t chunk = 9;  // 10^9 fits a word
    big_integer value;
    for (std::size_t at = 0; at < digits.size(); at += chunk) {
        const std::string_view part = digits.substr(at, chunk);
        std::uint32_t scale = 1;
        for (std::size_t i = 0; i < part.size(); ++i) scale *= 10;
        multiply_add(value, scale, static_cast<std::uint32_t>(value_of_digits(part)));
    }
    return value;
}

// Any number of digits and any power in range: exact big-integer arithmetic.
conversion_result exact_big(std::string_view digits, std::int64_t power, bool negative)
{
    big_integer numerator = big_integer_of_digits(digits);
    if (power >= 0) {
        multiply_by_power_of_ten(numerator, static_cast<int>(power));
        const leading_bits top = top_64_bits(numerator);
        return rounded(negative, top.bits, bit_length(numerator) - 1, top.rest_nonzero);
    }
    // digits / 10^k = digits / 5^k * 2^-k. With both operands aligned so that
    // divisor <= numerator < 2 * divisor, each step of binary long division
    // gives one quotient bit: 64 of them, and the remainder for the rest.
    const int k = static_cast<int>(-power);
    big_integer divisor = big_integer_of(1);
    multiply_by_power_of_five(divisor, k);
    int exponent = -k;
    const int difference = bit_length(numerator) - bit_length(divisor);
    if (difference > 0) {
        shift_left(divisor, difference);
    } else {
        shift_left(numerator, -difference);
    }
    exponent += difference;
    if (compare(numerator, divisor) < 0) {
        shift_left(numerator, 1);
        --exponent;
    }
    std::uint64_t quotient = 1;
    subtract(numerator, divisor);
    for (int bit = 0; bit < 63; ++bit) {
        shift_left(numerator, 1);
        quotient <<= 1;
        if (compare(numerator, divisor) >= 0) {
            subtract(numerator, divisor);
            quotient |= 1;
        }
    }
    return rounded(negative, quotient, exponent, !is_zero(numerator));
}

}  // namespace

conversion_result decimal_to_double(std::string_view digits, std::int64_t power, bool negative)
{
    assert(digits.size() <= max_conversion_digits && (digits.empty() || digits.front() != '0'));
    assert(std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
    // Trailing zeros only scale: without them more numbers take the fast path.
    while (!digits.empty() && digits.back() == '0') {
        digits.remove_suffix(1);
        ++power;
    }
    if (digits.empty()) return {conversion_status::number, negative ? -0.0 : 0.0};
    const std::int64_t leading = static_cast<std::int64_t>(digits.size()) - 1 + power;
    if (leading > largest_leading_power) return {conversion_status::out_of_range, 0.0};
    if (leading < smallest_leading_power) return {conversion_status::number, negative ? -0.0 : 0.0};

    if (digits.size() <= fast_digits && power >= -fast_power_limit && power <= fast_power_limit) {
        return word_to_double(value_of_digits(digits), static_cast<int>(power), negative);
    }
    return exact_big(digits, power, negative);
}

conversion_result word_to_double(std::uint64_t w, int power, bool negative)
{
    assert(w < 10'000'000'000'000'000'000U && power >= -fast_power_limit && power <= fast_power_limit);
    if (w == 0) return {conversion_status::number, negative ? -0.0 : 0.0};
#if LOAN_PROJECTION_DOUBLE_OPERATIONS_ROUND_ONCE
    // Both operands exact doubles, so one IEEE operation rounds their exact
    // quotient or product once, to nearest: the answer itself.
    if (w <= max_exact_integer && power >= -max_exact_power_of_ten && power <= max_exact_power_of_ten) {
        const double scaled =
            power < 0 ? static_cast<double>(w) / powers_of_ten[-power] : static_cast<double>(w) * powers_of_ten[power];
        return {conversion_status::number, negative ? -scaled : scaled};
    }
#endif
    if (power >= 0) return exact_product(w, power, negative);
    return exact_quotient(w, -power, negative);
}

}  // namespace loan
