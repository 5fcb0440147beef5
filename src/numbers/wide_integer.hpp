// 128-bit unsigned products and quotients built from 64-bit words, for the
// extended type and the decimal conversion. The compiler's 128-bit integer is
// used where it has one (unless LOAN_PROJECTION_PORTABLE_ARITHMETIC is set);
// the portable forms always exist so that tests can compare the two anywhere.
#pragma once

#include <cstdint>

namespace loan {

struct wide_product {
    std::uint64_t high;
    std::uint64_t low;
};

// The product from 32-bit halves only.
wide_product multiply_wide_portable(std::uint64_t a, std::uint64_t b);

// The exact 128-bit product of two 64-bit words.
inline wide_product multiply_wide(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__) && !defined(LOAN_PROJECTION_PORTABLE_ARITHMETIC)
    __extension__ using uint128 = unsigned __int128;
    const uint128 p = static_cast<uint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return multiply_wide_portable(a, b);
#endif
}

struct wide_quotient {
    std::uint64_t quotient;
    std::uint64_t remainder;
};

// (high * 2^64 + low) / divisor, for a divisor with its top bit set and
// high < divisor, so that the quotient fits 64 bits. Long division in 32-bit
// digits, the same on every compiler.
wide_quotient divide_wide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor);

}  // namespace loan
