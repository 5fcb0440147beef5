// An exact sum of doubles, for figures that are sums and differences of the
// projection's doubles and seldom doubles themselves. A signed fixed-point
// integer in units of 2^-1074, the smallest subnormal, so that every finite
// double is a whole number of units; 2176 bits in two's complement hold any sum
// of fewer than 2^77 finite doubles without overflow. Nothing is ever rounded.
// An infinite term makes the sum that infinity, infinities of both signs make
// it NaN, as IEEE addition would. No products, no comparisons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "amount_text.hpp"

namespace loan {

enum class sum_class { finite, positive_infinity, negative_infinity, not_a_number };

struct exact_sum {
    static constexpr std::size_t word_count = 34;
    // The value in units of 2^-1074, least significant word first.
    std::array<std::uint64_t, word_count> units{};
    sum_class kind = sum_class::finite;
};

void add(exact_sum& sum, double value);
void subtract(exact_sum& sum, double value);

// sum + other and sum - other, for a column's total and the difference of
// two figures: exact while neither sum holds 2^76 terms; infinities and NaN
// as the IEEE addition and subtraction of two doubles.
void add(exact_sum& sum, const exact_sum& other);
void subtract(exact_sum& sum, const exact_sum& other);

// The exact value rounded to cents, written as amount_text writes a double
// (the same text when the sum is one).
amount_chars amount_text(const exact_sum& sum);

}  // namespace loan
