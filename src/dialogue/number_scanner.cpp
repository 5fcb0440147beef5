#include "number_scanner.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "decimal_conversion.hpp"

namespace loan {

namespace {

// Halfway points between adjacent doubles have at most 768 significant
// digits ((2^53 - 1) * 2^-1075 has that many), so a token cut after at least
// that many digits, with one nonzero digit appended when anything nonzero was
// cut, rounds exactly as the whole token.
constexpr std::size_t kept_digits = max_conversion_digits - 1;
// Decimal exponents are saturated here: far beyond any double, far below overflow.
constexpr std::int64_t exponent_limit = 1'000'000'000'000'000;
// A token quoted in a message keeps this many bytes; a longer one is shown as
// its first quoted_head bytes, "..." and, when it lacks exponent digits, its
// exponent letter and sign.
constexpr std::size_t quoted_limit = 40;
constexpr std::size_t quoted_head = 32;

bool is_digit(int c) { return c >= '0' && c <= '9'; }

std::int64_t saturate(std::int64_t v)
{
    return v > exponent_limit ? exponent_limit : (v < -exponent_limit ? -exponent_limit : v);
}

// The significant digits of a token and the power of ten that scales them:
// value = digits * 10^scale.
struct significant_digits {
    // Only the first `count` are ever read; left uninitialised, since most
    // tokens use a handful of the 801.
    std::array<char, max_conversion_digits> digits;
    std::size_t count = 0;
    bool cut_nonzero = false;
    std::int64_t scale = 0;

    void add(int c, bool after_point)
    {
        if (count == 0 && c == '0') {
            if (after_point) scale = saturate(scale - 1);
            return;
        }
        if (count < kept_digits) {
            digits[count++] = static_cast<char>(c);
            if (after_point) scale = saturate(scale - 1);
            return;
        }
        cut_nonzero = cut_nonzero || c != '0';
        if (!after_point) scale = saturate(scale + 1);
    }

    // The kept digits, with a 1 standing for whatever nonzero digits were cut.
    std::string_view finish()
    {
        if (cut_nonzero) {
            digits[count++] = '1';
            scale = saturate(scale - 1);
            cut_nonzero = false;
        }
        return {digits.data(), count};
    }
};

// The first bytes of the token as typed, for quoting it in a message.
struct token_echo {
    std::array<char, quoted_limit> head;  // the first `length` are read
    std::size_t length = 0;

    void add(int c)
    {
        if (length < head.size()) head[length] = static_cast<char>(c);
        ++length;
    }

    // The token; a long one ends in `ending`, which the caller knows.
    [[nodiscard]] std::string quoted(std::string_view ending) const
    {
        if (length <= head.size()) return {head.data(), length};
        std::string text(head.data(), quoted_head);
        text += "...";
        text += ending;
        return text;
    }
};

// Takes the byte c into the token and returns the next one.
int take(byte_reader& input, token_echo& echo, int c)
{
    echo.add(c);
    input.skip();
    return input.peek();
}

// The token most input holds, read at once from the reader's block: a sign,
// at most 19 significant digits with at most one point and at most 27
// decimals, no exponent, ended within the block by white space or an
// end-of-file mark (carriage returns before it are dropped, as the reader
// drops them). Such a token needs no echo and converts in one word. Anything
// else is left untouched for the byte-by-byte scan; nothing is consumed then.
std::optional<double> scan_common_token(byte_reader& input)
{
    const std::string_view bytes = input.block_rest();
    std::size_t at = 0;
    bool negative = false;
    if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) negative = bytes[at++] == '-';
    std::uint64_t w = 0;
    int significant = 0;
    int decimals = 0;
    bool any_digit = false;
    bool point = false;
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c >= '0' && c <= '9') {
            if (w != 0 || c != '0') {
                if (significant == static_cast<int>(fast_digits)) return std::nullopt;
                ++significant;
            }
            w = w * 10 + static_cast<std::uint64_t>(c - '0');
            any_digit = true;
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit || decimals > fast_power_limit) return std::nullopt;
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] == carriage_return) ++end;
    if (end == bytes.size()) return std::nullopt;  // the token may go on in the next block
    const auto stop = static_cast<unsigned char>(bytes[end]);
    if (!is_white_space(stop) && stop != static_cast<unsigned char>(end_of_file_mark)) return std::nullopt;
    input.skip(at);
    return word_to_double(w, -decimals, negative).value;
}

}  // namespace

scan_result scan_number(byte_reader& input)
{
    int c = input.peek();
    while (is_white_space(c)) {
        input.skip();
        c = input.peek();
    }
    if (c == end_of_input) return {scan_status::no_input, 0.0, c, {}};
    if (const std::optional<double> value = scan_common_token(input)) {
        return {scan_status::number, *value, input.peek(), {}};
    }

    token_echo echo;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = take(input, echo, c);
    }

    significant_digits mantissa;
    bool any_digit = false;
    for (; is_digit(c); c = take(input, echo, c)) {
        mantissa.add(c, false);
        any_digit = true;
    }
    if (c == '.') {
        for (c = take(input, echo, c); is_digit(c); c = take(input, echo, c)) {
            mantissa.add(c, true);
            any_digit = true;
        }
    }
    if (!any_digit) {
        if (echo.length == 0) return {scan_status::not_a_number, 0.0, c, {}};
        return {scan_status::no_digits, 0.0, c, echo.quoted({})};
    }

    std::int64_t exponent = 0;
    if (c == 'e' || c == 'E') {
        std::string ending(1, static_cast<char>(c));
        c = take(input, echo, c);
        bool exponent_negative = false;
        if (c == '+' || c == '-') {
            exponent_negative = c == '-';
            ending.push_back(static_cast<char>(c));
            c = take(input, echo, c);
        }
        if (!is_digit(c)) return {scan_status::no_exponent_digits, 0.0, c, echo.quoted(ending)};
        for (; is_digit(c); c = take(input, echo, c)) exponent = saturate(exponent * 10 + (c - '0'));
        if (exponent_negative) exponent = -exponent;
    }

    const std::string_view digits = mantissa.finish();
    const conversion_result result = decimal_to_double(digits, saturate(mantissa.scale + exponent), negative);
    if (result.status == conversion_status::out_of_range) return {scan_status::out_of_range, 0.0, c, {}};
    // Only then can a message need the token: most numbers end at white space.
    if (c == end_of_input || is_white_space(c)) return {scan_status::number, result.value, c, {}};
    return {scan_status::number, result.value, c, echo.quoted({})};
}

}  // namespace loan
