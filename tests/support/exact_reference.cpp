#include "exact_reference.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace loan_test {

namespace {

using loan::extended;
using loan::extended_class;

// Base-2^32 words, least significant first; the first few kept in place. The
// tests ask the reference millions of times, and with a heap allocation for
// every intermediate number most of their time went to the allocator. A
// number longer than the words kept in place (far-apart exponents, the
// decimal texts' powers) moves to the heap whole.
class words {
public:
    words() = default;
    words(std::size_t count, std::uint32_t value)
    {
        for (std::size_t i = 0; i < count; ++i) push_back(value);
    }
    words(std::initializer_list<std::uint32_t> list)
    {
        for (const std::uint32_t w : list) push_back(w);
    }

    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool empty() const { return size_ == 0; }
    std::uint32_t& operator[](std::size_t i) { return data()[i]; }
    std::uint32_t operator[](std::size_t i) const { return data()[i]; }
    [[nodiscard]] std::uint32_t back() const { return data()[size_ - 1]; }
    [[nodiscard]] const std::uint32_t* begin() const { return data(); }
    [[nodiscard]] const std::uint32_t* end() const { return data() + size_; }

    void push_back(std::uint32_t w)
    {
        if (heap_.empty() && size_ < in_place_.size()) {
            in_place_[size_++] = w;
            return;
        }
        if (heap_.empty()) heap_.assign(in_place_.begin(), in_place_.end());
        heap_.push_back(w);
        ++size_;
    }
    void pop_back()
    {
        if (!heap_.empty()) heap_.pop_back();
        --size_;
    }

private:
    // Where the words are: on the heap exactly while heap_ holds them all.
    [[nodiscard]] std::uint32_t* data() { return heap_.empty() ? in_place_.data() : heap_.data(); }
    [[nodiscard]] const std::uint32_t* data() const { return heap_.empty() ? in_place_.data() : heap_.data(); }

    std::array<std::uint32_t, 8> in_place_{};
    std::vector<std::uint32_t> heap_;
    std::size_t size_ = 0;
};

// magnitude * 2^exponent, with the sign apart; magnitude in base-2^32 words,
// least significant first.
struct exact {
    bool negative = false;
    words magnitude;
    std::int64_t exponent = 0;
};

void trim(words& m)
{
    while (!m.empty() && m.back() == 0) m.pop_back();
}

bool is_zero(const exact& x) { return x.magnitude.empty(); }

std::int64_t bit_length(const words& m)
{
    if (m.empty()) return 0;
    std::int64_t bits = 32 * static_cast<std::int64_t>(m.size() - 1);
    for (std::uint32_t top = m.back(); top != 0; top >>= 1) ++bits;
    return bits;
}

bool bit_at(const words& m, std::int64_t i)
{
    const auto word = static_cast<std::size_t>(i / 32);
    return word < m.size() && ((m[word] >> (i % 32)) & 1) != 0;
}

words from_u64(std::uint64_t v)
{
    words m{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    trim(m);
    return m;
}

words shifted_left(const words& m, std::int64_t bits)
{
    words r(static_cast<std::size_t>(bits / 32), 0U);
    const int s = static_cast<int>(bits % 32);
    std::uint32_t carry = 0;
    for (const std::uint32_t w : m) {
        r.push_back(static_cast<std::uint32_t>((std::uint64_t{w} << s) | carry));
        carry = s == 0 ? 0 : static_cast<std::uint32_t>(w >> (32 - s));
    }
    r.push_back(carry);
    trim(r);
    return r;
}

// The bits from position `from` up: whole words dropped, then each kept word
// joined with the low bits of the one above it.
words shifted_right(const words& m, std::int64_t from)
{
    assert(from >= 0);
    const auto whole_words = static_cast<std::size_t>(from / 32);
    const auto bits = static_cast<int>(from % 32);
    words r;
    for (std::size_t i = whole_words; i < m.size(); ++i) {
        std::uint64_t w = m[i] >> bits;
        if (bits != 0 && i + 1 < m.size()) w |= std::uint64_t{m[i + 1]} << (32 - bits);
        r.push_back(static_cast<std::uint32_t>(w));
    }
    trim(r);
    return r;
}

// Whether any of the bits below position `end` is set.
bool any_bit_below(const words& m, std::int64_t end)
{
    const auto whole_words = static_cast<std::size_t>(std::max<std::int64_t>(end, 0) / 32);
    for (std::size_t i = 0; i < whole_words && i < m.size(); ++i) {
        if (m[i] != 0) return true;
    }
    const auto bits = static_cast<int>(std::max<std::int64_t>(end, 0) % 32);
    return bits != 0 && whole_words < m.size() && (m[whole_words] & ((std::uint32_t{1} << bits) - 1)) != 0;
}

int compare(const words& a, const words& b)
{
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

words sum(const words& a, const words& b)
{
    words r;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        carry += std::uint64_t{i < a.size() ? a[i] : 0U} + (i < b.size() ? b[i] : 0U);
        r.push_back(static_cast<std::uint32_t>(carry));
        carry >>= 32;
    }
    r.push_back(static_cast<std::uint32_t>(carry));
    trim(r);
    return r;
}

// a - b for a >= b.
words difference(const words& a, const words& b)
{
    words r;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0U) - borrow;
        borrow = d < 0 ? 1 : 0;
        if (d < 0) d += std::int64_t{1} << 32;
        r.push_back(static_cast<std::uint32_t>(d));
    }
    trim(r);
    return r;
}

words product(const words& a, const words& b)
{
    words r(a.size() + b.size() + 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + r[i + j] + carry;
            r[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        r[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(r);
    return r;
}

// value / divisor, returning the remainder.
std::uint32_t divide_in_place(words& value, std::uint32_t divisor)
{
    std::uint64_t rest = 0;
    for (std::size_t i = value.size(); i-- > 0;) {
        const std::uint64_t current = (rest << 32) | value[i];
        value[i] = static_cast<std::uint32_t>(current / divisor);
        rest = current % divisor;
    }
    trim(value);
    return static_cast<std::uint32_t>(rest);
}

exact exact_of(const extended& x) { return {x.negative, from_u64(x.significand), std::int64_t{x.exponent} - 63}; }

exact exact_sum(const exact& a, const exact& b)
{
    const std::int64_t low = std::min(a.exponent, b.exponent);
    const auto ma = shifted_left(a.magnitude, a.exponent - low);
    const auto mb = shifted_left(b.magnitude, b.exponent - low);
    if (a.negative == b.negative) return {a.negative, sum(ma, mb), low};
    const int c = compare(ma, mb);
    if (c == 0) return {false, {}, 0};  // an exact zero difference is +0
    return c > 0 ? exact{a.negative, difference(ma, mb), low} : exact{b.negative, difference(mb, ma), low};
}

// x rounded to `precision` bits, the last kept bit worth at least
// 2^lowest_unit (pass a very low value for no limit); ties to even.
exact rounded(const exact& x, std::int64_t precision, std::int64_t lowest_unit)
{
    if (is_zero(x)) return x;
    const std::int64_t length = bit_length(x.magnitude);
    const std::int64_t unit = std::max(x.exponent + length - precision, lowest_unit);
    if (unit <= x.exponent) return x;
    const std::int64_t drop = unit - x.exponent;  // bits below the kept ones
    words kept = shifted_right(x.magnitude, drop);
    const bool half_bit = bit_at(x.magnitude, drop - 1);
    const bool below_half = any_bit_below(x.magnitude, drop - 1);
    const bool odd = bit_at(kept, 0);
    if (half_bit && (below_half || odd)) kept = sum(kept, {1});
    if (bit_length(kept) > precision) return {x.negative, shifted_right(kept, 1), unit + 1};  // carried to 2^precision
    return {x.negative, kept, unit};
}

extended special(extended_class kind, bool negative)
{
    extended e;
    e.kind = kind;
    e.negative = negative;
    return e;
}

extended extended_of(const exact& x)
{
    if (is_zero(x)) return special(extended_class::zero, x.negative);
    const exact r = rounded(x, 64, std::numeric_limits<std::int64_t>::min() / 2);
    const std::int64_t length = bit_length(r.magnitude);
    const auto normalised = shifted_left(r.magnitude, 64 - length);
    const std::uint64_t significand = (std::uint64_t{normalised.size() > 1 ? normalised[1] : 0U} << 32) | normalised[0];
    return {significand, static_cast<std::int32_t>(r.exponent + length - 1), r.negative, extended_class::finite};
}

}  // namespace

extended reference_add(const extended& a, const extended& b)
{
    using enum extended_class;
    if (a.kind == nan) return a;
    if (b.kind == nan) return b;
    if (a.kind == infinite && b.kind == infinite) return a.negative == b.negative ? a : special(nan, true);
    if (a.kind == infinite) return a;
    if (b.kind == infinite) return b;
    if (a.kind == zero && b.kind == zero) return special(zero, a.negative && b.negative);
    if (a.kind == zero) return b;
    if (b.kind == zero) return a;
    return extended_of(exact_sum(exact_of(a), exact_of(b)));
}

extended reference_subtract(const extended& a, extended b)
{
    if (b.kind != extended_class::nan) b.negative = !b.negative;
    return reference_add(a, b);
}

extended reference_multiply(const extended& a, const extended& b)
{
    using enum extended_class;
    const bool negative = a.negative != b.negative;
    if (a.kind == nan) return a;
    if (b.kind == nan) return b;
    if ((a.kind == infinite && b.kind == zero) || (a.kind == zero && b.kind == infinite)) return special(nan, true);
    if (a.kind == infinite || b.kind == infinite) return special(infinite, negative);
    if (a.kind == zero || b.kind == zero) return special(zero, negative);
    const exact x = exact_of(a);
    const exact y = exact_of(b);
    return extended_of({negative, product(x.magnitude, y.magnitude), x.exponent + y.exponent});
}

extended reference_divide(const extended& a, std::uint32_t divisor)
{
    assert(divisor != 0);
    if (a.kind != extended_class::finite) return a;  // a positive divisor keeps sign and class
    // The significand scaled by 2^96 and divided with remainder by 32-bit
    // digits: the quotient has at least 96 + 64 - 32 = 128 bits, far more than
    // the 65 that rounding reads, so one bit appended below it, set when the
    // remainder is not zero, says all that rounding needs of the fraction.
    constexpr std::int64_t scale = 96;
    words quotient = shifted_left(from_u64(a.significand), scale);
    const std::uint32_t remainder = divide_in_place(quotient, divisor);
    const words with_sticky = sum(shifted_left(quotient, 1), {remainder != 0 ? 1U : 0U});
    return extended_of({a.negative, with_sticky, std::int64_t{a.exponent} - 63 - scale - 1});
}

double reference_to_double(const extended& value)
{
    const double sign = value.negative ? -1.0 : 1.0;
    switch (value.kind) {
    case extended_class::zero:
        return sign * 0.0;
    case extended_class::infinite:
        return sign * std::numeric_limits<double>::infinity();
    case extended_class::nan:
        return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    case extended_class::finite:
        break;
    }
    // 53 bits, and no unit below 2^-1074, the smallest subnormal.
    const exact r = rounded(exact_of(value), 53, -1074);
    if (is_zero(r)) return sign * 0.0;
    if (r.exponent + bit_length(r.magnitude) > 1024) return sign * std::numeric_limits<double>::infinity();
    const auto m = r.magnitude;
    const std::uint64_t significand = (std::uint64_t{m.size() > 1 ? m[1] : 0U} << 32) | m[0];
    // Exact: at most 53 bits, and the value is a double.
    return sign * std::ldexp(static_cast<double>(significand), static_cast<int>(r.exponent));
}

extended reference_to_extended(double value)
{
    if (std::isnan(value)) return special(extended_class::nan, std::signbit(value));
    if (std::isinf(value)) return special(extended_class::infinite, value < 0);
    if (value == 0) return special(extended_class::zero, std::signbit(value));
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);  // in [0.5, 1)
    // 2^64 * fraction is an integer below 2^64 and exact in a double.
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
    return {significand, exponent - 1, value < 0, extended_class::finite};
}

std::vector<reference_year> reference_schedule(double interest_rate, double loan_amount, double payment_amount,
                                               int study_years)
{
    const extended factor =
        reference_add(reference_multiply(reference_to_extended(0.01), reference_to_extended(interest_rate)),
                      reference_to_extended(1.0));
    const extended loan = reference_to_extended(loan_amount);
    const extended payment = reference_to_extended(payment_amount);
    std::vector<reference_year> years;
    // Every result is stored as a double and read back: the double is
    // rounded once and kept, as the extended value of it is exact.
    double balance = 0.0;
    for (int i = 0; i < study_years; ++i) {
        balance = reference_to_double(reference_multiply(factor, reference_add(reference_to_extended(balance), loan)));
        years.push_back({balance, balance});
    }
    for (int paid = 0; balance > 0 && paid < loan::max_payment_years; ++paid) {
        const double with_interest = reference_to_double(reference_multiply(factor, reference_to_extended(balance)));
        balance = reference_to_double(reference_subtract(reference_to_extended(with_interest), payment));
        years.push_back({with_interest, balance});
    }
    return years;
}

loan::projection_row reference_project_row(double interest_rate, double loan_amount, double payment_amount,
                                           int study_years)
{
    const std::vector<reference_year> years =
        reference_schedule(interest_rate, loan_amount, payment_amount, study_years);
    const double graduation_debt = study_years > 0 ? years[static_cast<std::size_t>(study_years - 1)].balance : 0.0;
    return {study_years, graduation_debt, static_cast<int>(years.size()) - study_years};
}

namespace {

// A finite double exactly: its 53-bit significand (fewer bits for a
// subnormal) times a power of two, and its sign.
exact exact_of_double(double value)
{
    if (value == 0) return {};
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // value = fraction * 2^exponent with 2^53 * fraction an integer
    // (subnormals too: their exponent is at most -1022).
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    return {value < 0, from_u64(significand), std::int64_t{exponent} - 53};
}

std::string decimal_of(words value)
{
    // Nine digits at a time, lowest first, then turned round; a chunk below
    // the top one keeps its leading zeros.
    std::string reversed;
    while (!value.empty()) {
        std::uint32_t chunk = divide_in_place(value, 1000000000U);
        for (int digit = 0; digit < 9 && (chunk != 0 || !value.empty()); ++digit) {
            reversed.push_back(static_cast<char>('0' + chunk % 10));
            chunk /= 10;
        }
    }
    return reversed.empty() ? "0" : std::string(reversed.rbegin(), reversed.rend());
}

// Rounds the digit string at `count` digits to nearest, ties to even; the
// digits after `count` are dropped. May grow by one digit.
std::string rounded_digits(const std::string& digits, std::size_t count)
{
    std::string kept = digits.substr(0, count);
    const std::string rest = digits.substr(count);
    const bool above =
        !rest.empty() && (rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos));
    const bool tie = !rest.empty() && rest[0] == '5' && !above;
    const bool odd = !kept.empty() && (kept.back() - '0') % 2 != 0;
    if (above || (tie && odd)) {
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

std::string without_leading_zeros(const std::string& digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "" : digits.substr(first);
}

}  // namespace

std::string reference_amount_text(const std::vector<signed_term>& terms)
{
    bool positive_infinity = false;
    bool negative_infinity = false;
    exact total;
    for (const signed_term& term : terms) {
        if (std::isnan(term.value)) {
            if (terms.size() == 1) return std::signbit(term.value) ? "-NAN" : "+NAN";
            return "+NAN";
        }
        const bool negative = std::signbit(term.value) != term.subtract;
        if (std::isinf(term.value)) {
            (negative ? negative_infinity : positive_infinity) = true;
            continue;
        }
        exact value = exact_of_double(std::fabs(term.value));
        value.negative = negative;
        if (is_zero(value)) continue;
        total = is_zero(total) ? value : exact_sum(total, value);
    }
    if (positive_infinity && negative_infinity) return "+NAN";
    if (positive_infinity) return "+INF";
    if (negative_infinity) return "-INF";
    if (is_zero(total)) return "0.00";

    // value = magnitude * 2^exponent = (magnitude / 2^t) * 2^lowest, t the
    // trailing zero bits and lowest = exponent + t; a whole number where
    // lowest >= 0, else (magnitude / 2^t) * 5^s / 10^s with s = -lowest.
    std::int64_t trailing = 0;
    while (total.magnitude[static_cast<std::size_t>(trailing / 32)] == 0) trailing += 32;
    while (!bit_at(total.magnitude, trailing)) ++trailing;
    words scaled = shifted_right(total.magnitude, trailing);
    const std::int64_t lowest = total.exponent + trailing;
    if (lowest > 0) scaled = shifted_left(scaled, lowest);
    const std::int64_t s = lowest < 0 ? -lowest : 0;
    // 5^s, thirteen fives (5^13 < 2^32) at a time.
    std::int64_t fives = s;
    for (; fives >= 13; fives -= 13) scaled = product(scaled, {1220703125U});
    for (; fives > 0; --fives) scaled = product(scaled, {5});
    std::string digits = decimal_of(scaled);
    if (digits.size() < static_cast<std::size_t>(s) + 1)
        digits.insert(0, static_cast<std::size_t>(s) + 1 - digits.size(), '0');
    const std::string integer = without_leading_zeros(digits.substr(0, digits.size() - static_cast<std::size_t>(s)));
    const std::string fraction = digits.substr(digits.size() - static_cast<std::size_t>(s)) + "00";
    const std::string sign = total.negative ? "-" : "";

    if (integer.size() <= 19) {
        // Below 10^19: whole cents.
        const std::string all = (integer.empty() ? "0" : integer) + fraction;
        const std::size_t whole_length = integer.empty() ? 1 : integer.size();
        std::string cents = rounded_digits(all, whole_length + 2);
        const bool zero = cents.find_first_not_of('0') == std::string::npos;
        const std::string whole = without_leading_zeros(cents.substr(0, cents.size() - 2));
        return (zero ? "" : sign) + (whole.empty() ? "0" : whole) + "." + cents.substr(cents.size() - 2);
    }
    // The decimal exponent of the value's leading power of two, by counting
    // the digits of that power.
    const std::int64_t binary_exponent = bit_length(total.magnitude) - 1 + total.exponent;
    words power = shifted_left({1}, binary_exponent);
    const auto decimal_exponent = static_cast<std::int64_t>(decimal_of(power).size()) - 1;
    const auto zeros_after = static_cast<std::size_t>(decimal_exponent - 18);
    const std::string significant = rounded_digits(integer + fraction, integer.size() - zeros_after);
    const std::size_t integer_digits = significant.size() + zeros_after;
    if (integer_digits <= 40) {
        return sign + significant + std::string(zeros_after, '0') + "." +
               std::string(std::min<std::size_t>(2, 40 - integer_digits), '0');
    }
    const std::string exponent = std::to_string(integer_digits - 1);
    return sign + significant.substr(0, 1) + "." + significant.substr(1) + std::string(40 - significant.size(), '0') +
           "e+" + (exponent.size() < 2 ? "0" : "") + exponent;
}

}  // namespace loan_test
