// Doubles as their bit patterns, so that tests compare results exactly.
#pragma once

#include <bit>
#include <cstdint>

namespace loan_test {

inline std::uint64_t bits_of(double d) { return std::bit_cast<std::uint64_t>(d); }

}  // namespace loan_test
