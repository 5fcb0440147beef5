#include "big_integer.hpp"

#include <algorithm>
#include <bit>
#include <cassert>

#include "contract.hpp"
#include "digit_text.hpp"

namespace loan {

namespace {

constexpr std::uint32_t ten_to_the_9 = 1'000'000'000;
constexpr std::uint32_t five_to_the_13 = 1'220'703'125;

void trim(big_integer& value)
{
    while (value.size > 0 && value.words[value.size - 1] == 0) --value.size;
}

// What every value keeps between operations: its words within the storage
// and no zero word on top.
[[maybe_unused]] bool is_trimmed(const big_integer& value)
{
    return value.size <= big_integer::capacity && (value.size == 0 || value.words[value.size - 1] != 0);
}

// The callers' bounds keep every value far below the capacity; reaching it
// would be a fault in this program, and a wrong number is worse than a stop.
void require_room(std::size_t size) { LOAN_CHECK_BOUND(size <= big_integer::capacity); }

void multiply_by_powers(big_integer& value, int power, std::uint32_t chunk_factor, int chunk_power, std::uint32_t base)
{
    for (; power >= chunk_power; power -= chunk_power) multiply_add(value, chunk_factor, 0);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= base;
    if (rest != 1) multiply_add(value, rest, 0);
}

}  // namespace

big_integer big_integer_of(std::span<const std::uint64_t> words)
{
    LOAN_CHECK_BOUND(words.size() <= big_integer::capacity / 2);
    big_integer result;
    for (std::size_t i = 0; i < words.size(); ++i) {
        result.words[2 * i] = static_cast<std::uint32_t>(words[i]);
        result.words[2 * i + 1] = static_cast<std::uint32_t>(words[i] >> 32);
    }
    result.size = 2 * words.size();
    trim(result);
    return result;
}

big_integer big_integer_of(std::uint64_t value) { return big_integer_of(std::span<const std::uint64_t>(&value, 1)); }

bool is_zero(const big_integer& value) { return value.size == 0; }

int bit_length(const big_integer& value)
{
    assert(is_trimmed(value));
    if (value.size == 0) return 0;
    return static_cast<int>(32 * value.size) - std::countl_zero(value.words[value.size - 1]);
}

int compare(const big_integer& a, const big_integer& b)
{
    assert(is_trimmed(a) && is_trimmed(b));
    if (a.size != b.size) return a.size < b.size ? -1 : 1;
    for (std::size_t i = a.size; i > 0; --i) {
        if (a.words[i - 1] != b.words[i - 1]) return a.words[i - 1] < b.words[i - 1] ? -1 : 1;
    }
    return 0;
}

void multiply_add(big_integer& value, std::uint32_t factor, std::uint32_t addend)
{
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < value.size; ++i) {
        const std::uint64_t v = std::uint64_t{value.words[i]} * factor + carry;
        value.words[i] = static_cast<std::uint32_t>(v);
        carry = v >> 32;
    }
    if (carry != 0) {
        require_room(value.size + 1);
        value.words[value.size++] = static_cast<std::uint32_t>(carry);
    }
    trim(value);
}

void multiply_by_power_of_ten(big_integer& value, int power) { multiply_by_powers(value, power, ten_to_the_9, 9, 10); }

void multiply_by_power_of_five(big_integer& value, int power)
{
    multiply_by_powers(value, power, five_to_the_13, 13, 5);
}

void shift_left(big_integer& value, int bits)
{
    // A negative count would wrap the word shift around the storage.
    LOAN_CHECK_BOUND(bits >= 0);
    if (value.size == 0 || bits == 0) return;
    const auto word_shift = static_cast<std::size_t>(bits / 32);
    const int bit_shift = bits % 32;
    require_room(value.size + word_shift + 1);
    value.words[value.size + word_shift] = 0;
    for (std::size_t i = value.size; i > 0; --i) {
        const std::uint64_t pair = (std::uint64_t{value.words[i - 1]} << bit_shift);
        value.words[i + word_shift] |= static_cast<std::uint32_t>(pair >> 32);
        value.words[i - 1 + word_shift] = static_cast<std::uint32_t>(pair);
    }
    std::fill_n(value.words.begin(), word_shift, 0U);
    value.size += word_shift + 1;
    trim(value);
}

void subtract(big_integer& a, const big_integer& b)
{
    assert(compare(a, b) >= 0);
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.size; ++i) {
        const std::uint64_t subtrahend = std::uint64_t{i < b.size ? b.words[i] : 0U} + borrow;
        borrow = std::uint64_t{a.words[i]} < subtrahend ? 1 : 0;
        a.words[i] = static_cast<std::uint32_t>(a.words[i] - subtrahend);
    }
    trim(a);
}

std::uint32_t divide(big_integer& value, std::uint32_t divisor)
{
    std::uint64_t remainder = 0;
    for (std::size_t i = value.size; i > 0; --i) {
        const std::uint64_t v = (remainder << 32) | value.words[i - 1];
        value.words[i - 1] = static_cast<std::uint32_t>(v / divisor);
        remainder = v % divisor;
    }
    trim(value);
    return static_cast<std::uint32_t>(remainder);
}

leading_bits top_64_bits(const big_integer& value)
{
    assert(is_trimmed(value));
    if (is_zero(value)) return {0, false};
    // The top three words as one 96-bit window, high:low, shifted so that the
    // top bit lands on bit 95; its upper 64 bits are the result.
    const std::uint64_t high = value.words[value.size - 1];
    std::uint64_t low = 0;
    bool rest_nonzero = false;
    for (std::size_t k = 1; k < value.size; ++k) {
        const std::uint32_t word = value.words[value.size - 1 - k];
        if (k < 3) {
            low |= std::uint64_t{word} << (32 * (2 - k));
        } else {
            rest_nonzero = rest_nonzero || word != 0;
        }
    }
    // The top word is never zero, so fewer than 32 leading zeros; the mask
    // says so to tools.
    const int shift = std::countl_zero(static_cast<std::uint32_t>(high)) & 31;
    const std::uint64_t bits = (high << (32 + shift)) | (low >> (32 - shift));
    // The window's low 32 bits after the shift fall below the result.
    rest_nonzero = rest_nonzero || (low << (32 + shift)) != 0;
    return {bits, rest_nonzero};
}

decimal_text decimal_digits(big_integer value)
{
    // Nine digits at a time from the bottom, written backwards from the end of
    // room for whole chunks; every chunk below the top one keeps its leading
    // zeros.
    constexpr std::size_t chunk_digits = 9;
    char digits[(max_decimal_digits + chunk_digits - 1) / chunk_digits * chunk_digits];
    char* const end = digits + sizeof digits;
    char* start = end;
    for (;;) {
        LOAN_CHECK_BOUND(static_cast<std::size_t>(start - digits) >= chunk_digits);
        const std::uint32_t chunk = divide(value, ten_to_the_9);
        char* const top = put_digits(chunk, start);
        if (is_zero(value)) {
            start = top;
            break;
        }
        start -= chunk_digits;
        std::fill(start, top, '0');
    }
    decimal_text text;
    text.append(std::string_view(start, static_cast<std::size_t>(end - start)));
    return text;
}

// value / 2^bits, rounded down.
big_integer shifted_right(const big_integer& value, int bits)
{
    assert(bits >= 0);
    const auto words = static_cast<std::size_t>(bits / 32);
    const int shift = bits % 32;
    big_integer result;
    for (std::size_t i = words; i < value.size; ++i) {
        std::uint64_t pair = value.words[i];
        if (i + 1 < value.size) pair |= std::uint64_t{value.words[i + 1]} << 32;
        result.words[i - words] = static_cast<std::uint32_t>(pair >> shift);
    }
    result.size = value.size > words ? value.size - words : 0;
    trim(result);
    return result;
}

// value mod 2^bits.
big_integer low_bits(const big_integer& value, int bits)
{
    assert(bits >= 0);
    big_integer result = value;
    const auto words = static_cast<std::size_t>(bits / 32);
    if (words >= result.size) return result;
    const int rest = bits % 32;
    result.words[words] &= rest == 0 ? 0U : (std::uint32_t{1} << rest) - 1;
    for (std::size_t i = words + 1; i < result.size; ++i) result.words[i] = 0;
    result.size = words + 1;
    trim(result);
    return result;
}

std::uint64_t low_64_bits(const big_integer& value)
{
    std::uint64_t result = 0;
    for (std::size_t i = std::min<std::size_t>(value.size, 2); i > 0; --i) result = result << 32 | value.words[i - 1];
    return result;
}

}  // namespace loan
