// The ladder of payments the program's search climbs, worked out without the
// program's conversions: whole cents read with the C library's strtod and
// written by the exact reference's decimal text below 2^46, every double
// from there on. For tests that hold an answer to be the lowest rung that
// does it.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exact_reference.hpp"

namespace loan_test {

// The double the C library reads for `cents` / 100 written in decimal.
inline double double_of_cents(std::uint64_t cents)
{
    char text[40];
    std::snprintf(text, sizeof text, "%llu.%02llu", static_cast<unsigned long long>(cents / 100),
                  static_cast<unsigned long long>(cents % 100));
    return std::strtod(text, nullptr);
}

// The whole cents nearest a double of zero or more below 2^46, from the
// reference's text.
inline std::uint64_t cents_of(double amount)
{
    std::string text = reference_amount_text({{false, amount}});
    text.erase(text.find('.'), 1);
    return std::strtoull(text.c_str(), nullptr, 10);
}

// The rung below `payment` (a rung above nothing): a cent less below 2^46,
// the next smaller double from there.
inline double payment_below(double payment)
{
    if (payment >= 0x1p46) return std::nextafter(payment, 0.0);
    return double_of_cents(cents_of(payment) - 1);
}

}  // namespace loan_test
