// The decimal digits of a whole number, written backwards so that they end
// just before a given place, which returns where they start: the one way this
// program turns a whole number into digits (the table's fields, the amounts,
// their cents and exponents, a big integer's chunks). Two digits a step from
// a table of the hundred pairs, since most numbers written have one to six
// digits. No signs; the caller provides the room.
#pragma once

#include <cstddef>
#include <cstdint>

namespace loan {

// 2^64 - 1 has 20 digits.
inline constexpr std::size_t max_whole_number_digits = 20;

namespace detail {
inline constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
}  // namespace detail

// Both digits of a value below 100, a leading zero included.
inline char* put_two_digits(std::uint64_t value, char* end)
{
    *--end = detail::digit_pairs[2 * value + 1];
    *--end = detail::digit_pairs[2 * value];
    return end;
}

// The digits of value without leading zeros, "0" for zero: at most
// max_whole_number_digits of them.
inline char* put_digits(std::uint64_t value, char* end)
{
    while (value >= 100) {
        end = put_two_digits(value % 100, end);
        value /= 100;
    }
    if (value >= 10) return put_two_digits(value, end);
    *--end = static_cast<char>('0' + value);
    return end;
}

}  // namespace loan
