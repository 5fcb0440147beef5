// Doubles as their bit patterns and extended values by their fields, so that
// tests compare results exactly.
#pragma once

#include <bit>
#include <cstdint>

#include "extended.hpp"

namespace loan_test {

inline std::uint64_t bits_of(double d) { return std::bit_cast<std::uint64_t>(d); }

// Bitwise identity: the same class and sign, and for finite values the same
// significand and exponent.
inline bool same_bits(const loan::extended& a, const loan::extended& b)
{
    if (a.kind != b.kind || a.negative != b.negative) return false;
    return a.kind != loan::extended_class::finite || (a.significand == b.significand && a.exponent == b.exponent);
}

}  // namespace loan_test
