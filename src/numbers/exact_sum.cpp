#include "exact_sum.hpp"

#include <limits>

#include "big_integer.hpp"
#include "double_format.hpp"

namespace loan {

namespace {

using double_format::lowest_bit_exponent;

// The top bit of the 2176 is the sign; a double's highest bit lies at most at
// 971 + 52 - (-1074) = 2097, which leaves 77 bits of headroom for carries.
static_assert(exact_sum::word_count * 64 - 1 - (2097 + 1) >= 77);

void add_infinity(exact_sum& sum, bool negative)
{
    const sum_class infinity = negative ? sum_class::negative_infinity : sum_class::positive_infinity;
    if (sum.kind == sum_class::finite) {
        sum.kind = infinity;
    } else if (sum.kind != infinity) {
        sum.kind = sum_class::not_a_number;
    }
}

// One word of a sum: before + term + carry, where the carry (0 or 1) becomes
// the next word's.
std::uint64_t add_word(std::uint64_t before, std::uint64_t term, std::uint64_t& carry)
{
    const std::uint64_t after = before + term + carry;
    carry = (after < before || (carry != 0 && after == before)) ? 1 : 0;
    return after;
}

// One word of a difference: before - term - borrow, where the borrow (0 or 1)
// becomes the next word's.
std::uint64_t subtract_word(std::uint64_t before, std::uint64_t term, std::uint64_t& borrow)
{
    const std::uint64_t after = before - term - borrow;
    borrow = (before < term || (borrow != 0 && before == term)) ? 1 : 0;
    return after;
}

// sum += (negative ? -1 : 1) * value, for a finite value given by its bits.
void add_signed(exact_sum& sum, bool negative, std::uint64_t bits)
{
    const auto [significand, exponent] = double_format::integer_form_of(bits);
    if (significand == 0) return;
    const auto position = static_cast<std::size_t>(exponent - lowest_bit_exponent);
    const std::size_t word = position / 64;
    const unsigned shift = position % 64;
    // The significand's 53 bits spread over at most two words.
    const std::uint64_t low = significand << shift;
    const std::uint64_t high = shift == 0 ? 0 : significand >> (64 - shift);
    // Word by word from the term's lowest, a carry (or borrow) going up until
    // the term is used up and nothing is carried.
    std::uint64_t carry = 0;
    for (std::size_t i = word; i < exact_sum::word_count; ++i) {
        const std::uint64_t term = i == word ? low : i == word + 1 ? high : 0;
        sum.units[i] = negative ? subtract_word(sum.units[i], term, carry) : add_word(sum.units[i], term, carry);
        if (i > word && carry == 0 && term == 0) break;
    }
}

void add_value(exact_sum& sum, bool negate, double value)
{
    const std::uint64_t bits = double_format::bits_of(value);
    const bool negative = double_format::is_negative(bits) != negate;
    if (double_format::exponent_field(bits) == double_format::exponent_field_mask) {
        if ((bits & double_format::fraction_mask) != 0) {
            sum.kind = sum_class::not_a_number;
        } else {
            add_infinity(sum, negative);
        }
        return;
    }
    add_signed(sum, negative, bits & ~double_format::sign_bit);
}

// sum += other, or sum -= other when `negate`.
void add_sum(exact_sum& sum, const exact_sum& other, bool negate)
{
    switch (other.kind) {
    case sum_class::not_a_number:
        sum.kind = sum_class::not_a_number;
        return;
    case sum_class::positive_infinity:
    case sum_class::negative_infinity:
        add_infinity(sum, (other.kind == sum_class::negative_infinity) != negate);
        return;
    case sum_class::finite:
        break;
    }
    // Two's complement adds and subtracts as unsigned words do; each sum lies
    // below 2^2174 in magnitude, so their sum or difference keeps its sign bit.
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < exact_sum::word_count; ++i) {
        sum.units[i] =
            negate ? subtract_word(sum.units[i], other.units[i], carry) : add_word(sum.units[i], other.units[i], carry);
    }
}

}  // namespace

void add(exact_sum& sum, double value) { add_value(sum, false, value); }

void subtract(exact_sum& sum, double value) { add_value(sum, true, value); }

void add(exact_sum& sum, const exact_sum& other) { add_sum(sum, other, false); }

void subtract(exact_sum& sum, const exact_sum& other) { add_sum(sum, other, true); }

amount_chars amount_text(const exact_sum& sum)
{
    switch (sum.kind) {
    case sum_class::positive_infinity:
        return amount_text(std::numeric_limits<double>::infinity());
    case sum_class::negative_infinity:
        return amount_text(-std::numeric_limits<double>::infinity());
    case sum_class::not_a_number:
        return amount_text(std::numeric_limits<double>::quiet_NaN());
    case sum_class::finite:
        break;
    }
    // The magnitude, from two's complement.
    const bool negative = (sum.units[exact_sum::word_count - 1] >> 63) != 0;
    std::array<std::uint64_t, exact_sum::word_count> magnitude = sum.units;
    if (negative) {
        std::uint64_t carry = 1;
        for (std::uint64_t& word : magnitude) {
            word = ~word + carry;
            carry = (carry != 0 && word == 0) ? 1 : 0;
        }
    }
    return exact_amount_text(negative, big_integer_of(magnitude), lowest_bit_exponent);
}

}  // namespace loan
