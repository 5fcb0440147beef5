// Amount texts for arbitrary doubles. Below 10^19 the text must equal the exact
// decimal value rounded to cents, as std::to_chars writes it (minus the sign of
// a zero result). From 10^19 on the layout rules must hold: integer digits with
// .00, .0 or . up to 40 digits, exponent form beyond; at most 21 significant
// digits, the rest zeros; and the text must read back as the same double.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "amount_text.hpp"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

void check_large(std::string_view text, double value)
{
    if (value < 0) {
        require(!text.empty() && text.front() == '-');
        text.remove_prefix(1);
    }
    std::string digits;
    const std::size_t exponent_at = text.find('e');
    std::size_t integer_digits = 0;
    if (exponent_at == std::string_view::npos) {
        const std::size_t point = text.find('.');
        require(point != std::string_view::npos);
        integer_digits = point;
        require(integer_digits >= 20 && integer_digits <= 40);
        const std::string_view decimals = text.substr(point + 1);
        require(decimals == std::string(std::min<std::size_t>(2, 40 - integer_digits), '0'));
        digits = std::string(text.substr(0, point));
    } else {
        require(exponent_at == 41 && text[1] == '.');
        require(text.substr(exponent_at, 2) == "e+");
        integer_digits = static_cast<std::size_t>(std::stoi(std::string(text.substr(exponent_at + 2)))) + 1;
        require(integer_digits > 40);
        digits = std::string(1, text[0]) + std::string(text.substr(2, 39));
    }
    require(digits.find_first_not_of("0123456789") == std::string::npos);
    require(digits[0] != '0');
    const std::size_t last_nonzero = digits.find_last_not_of('0');
    require(last_nonzero < 21);
    // Within half a unit of the 19th digit: reading it back gives the value.
    const std::string full = digits.substr(0, last_nonzero + 1) + "e" +
                             std::to_string(static_cast<long>(integer_digits) - static_cast<long>(last_nonzero) - 1);
    // strtod rounds correctly in glibc, where this runs; from_chars for
    // doubles is missing from some C++ libraries.
    const double back = std::strtod(full.c_str(), nullptr);
    require(back == std::fabs(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double)) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    // Half the inputs scaled towards everyday magnitudes, where cents matter.
    if (size > sizeof(double) && (data[8] & 1) != 0) {
        bits = (bits & 0x800FFFFFFFFFFFFFU) | (static_cast<std::uint64_t>(1000 + data[8] % 80) << 52);
    }
    const double value = std::bit_cast<double>(bits);
    const std::string text(loan::amount_text(value).view());
    if (std::isnan(value)) {
        require(text == (std::signbit(value) ? "-NAN" : "+NAN"));
        return 0;
    }
    if (std::isinf(value)) {
        require(text == (value < 0 ? "-INF" : "+INF"));
        return 0;
    }
    if (std::fabs(value) < 1e19) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        std::string expected(buffer, r.ptr);
        if (expected == "-0.00") expected = "0.00";
        require(text == expected);
        return 0;
    }
    check_large(text, value);
    return 0;
}
