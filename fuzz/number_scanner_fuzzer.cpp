// The number scanner against strtod in the C locale. The token is found here
// independently, from the grammar: white space, optional sign, digits with at
// most one point, then an exponent only after a digit. A complete token must
// scan to strtod's correctly rounded value (beyond the double range: out of
// range), a broken one must fail, and the unread rest must be what the grammar
// leaves. The quoted token must be the token as typed.
#include <bit>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "memory_streams.hpp"
#include "number_scanner.hpp"

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

bool digit(std::string_view s, std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // What the scanner should see: carriage returns gone, nothing from 0x1A on.
    std::string text;
    for (const char c : raw) {
        if (c == '\x1a') break;
        if (c != '\r') text.push_back(c);
    }

    std::size_t i = text.find_first_not_of(" \t\n\v\f");
    if (i == std::string::npos) i = text.size();
    const std::size_t token_start = i;
    loan::scan_status failure = loan::scan_status::number;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool any_digit = false;
    for (; digit(text, i); ++i) any_digit = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; digit(text, i); ++i) any_digit = true;
    }
    if (!any_digit) {
        failure = i == token_start ? loan::scan_status::not_a_number : loan::scan_status::no_digits;
    } else if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digit(text, i)) failure = loan::scan_status::no_exponent_digits;
        while (digit(text, i)) ++i;
    }

    loan::byte_reader reader(loan_test::string_source(raw, 1 + size % 7));
    const loan::scan_result result = loan::scan_number(reader);
    require(loan_test::rest_of(reader) == text.substr(i));

    if (token_start == text.size()) {
        require(result.status == loan::scan_status::no_input);
        return 0;
    }
    const std::string token = text.substr(token_start, i - token_start);
    if (failure != loan::scan_status::number) {
        require(result.status == failure);
        // A begun token is quoted as typed, or shortened in the middle with
        // its ending kept.
        if (failure != loan::scan_status::not_a_number) {
            if (token.size() <= 40) {
                require(result.typed == token);
            } else {
                const std::size_t letter = token.find_last_of("eE");
                require(result.typed == token.substr(0, 32) + "..." + token.substr(letter));
            }
        }
        return 0;
    }
    const double expected = std::strtod(token.c_str(), nullptr);
    if (std::isinf(expected)) {
        require(result.status == loan::scan_status::out_of_range);
        return 0;
    }
    require(result.status == loan::scan_status::number);
    require(std::bit_cast<std::uint64_t>(result.value) == std::bit_cast<std::uint64_t>(expected));
    // A number directly followed by a byte that is not white space is quoted
    // as typed (its first 32 bytes and "..." when longer than 40), for a
    // message about that byte.
    const bool followed = i < text.size() && std::string_view(" \t\n\v\f").find(text[i]) == std::string_view::npos;
    const std::string quoted = token.size() <= 40 ? token : token.substr(0, 32) + "...";
    require(result.typed == (followed ? quoted : std::string()));
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::setlocale(LC_ALL, "C");
    return 0;
}
