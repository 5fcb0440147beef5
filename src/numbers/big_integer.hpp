// Unsigned integers of up to 4096 bits in fixed storage, for the two exact
// conversions between decimal and binary: the digits of large amounts and the
// rare decimal tokens that need more than 64-bit arithmetic. Words are base
// 2^32, least significant first, with no zero words on top. Every operation is
// exact; a result that would not fit stops the program, which the callers'
// bounds rule out. No signs, no division by more than one word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fixed_text.hpp"

namespace loan {

struct big_integer {
    static constexpr std::size_t capacity = 128;
    std::array<std::uint32_t, capacity> words{};
    std::size_t size = 0;  // zero has no words
};

big_integer big_integer_of(std::uint64_t value);
// From 64-bit words, least significant first.
big_integer big_integer_of(std::span<const std::uint64_t> words);

bool is_zero(const big_integer& value);
// The number of significant bits; 0 for zero.
int bit_length(const big_integer& value);
// -1, 0 or 1 as a is less than, equal to or greater than b.
int compare(const big_integer& a, const big_integer& b);

// value = value * factor + addend.
void multiply_add(big_integer& value, std::uint32_t factor, std::uint32_t addend);
void multiply_by_power_of_ten(big_integer& value, int power);
void multiply_by_power_of_five(big_integer& value, int power);
// value = value * 2^bits. Here and below, bit counts are never negative.
void shift_left(big_integer& value, int bits);
// a = a - b, for a >= b.
void subtract(big_integer& a, const big_integer& b);
// value = value / divisor; returns the remainder.
std::uint32_t divide(big_integer& value, std::uint32_t divisor);

// value / 2^bits, rounded down.
big_integer shifted_right(const big_integer& value, int bits);
// value mod 2^bits.
big_integer low_bits(const big_integer& value, int bits);
// value mod 2^64.
std::uint64_t low_64_bits(const big_integer& value);

// The top 64 bits of a nonzero value, its highest set bit moved to bit 63 (a
// value of fewer bits is shifted up), and whether any bit below them is set.
struct leading_bits {
    std::uint64_t bits;
    bool rest_nonzero;
};
leading_bits top_64_bits(const big_integer& value);

// 2^4096 has 1234 decimal digits.
inline constexpr std::size_t max_decimal_digits = 1234;
using decimal_text = fixed_text<max_decimal_digits>;

// All decimal digits, without leading zeros ("0" for zero).
decimal_text decimal_digits(big_integer value);

}  // namespace loan
