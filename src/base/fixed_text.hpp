// Text of bounded length in fixed storage: what the table and the amounts are
// made of, so that writing a table allocates nothing. The capacity is a bound
// the caller has proven for its text; appending past it is a programming error
// that stops the program in every build. Not a general string: no insertion,
// no growth.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "contract.hpp"

namespace loan {

template <std::size_t capacity>
struct fixed_text {
    // Only the first `length` are ever read, so the storage is not cleared
    // (a table line would clear more than it writes); unsigned char, so that
    // copying the untouched rest is well defined.
    std::array<unsigned char, capacity> chars;
    std::size_t length = 0;

    [[nodiscard]] char* data() { return reinterpret_cast<char*>(chars.data()); }
    [[nodiscard]] const char* data() const { return reinterpret_cast<const char*>(chars.data()); }
    [[nodiscard]] std::string_view view() const { return {data(), length}; }

    void push_back(char c)
    {
        LOAN_CHECK_BOUND(length < capacity);
        chars[length++] = static_cast<unsigned char>(c);
    }
    void append(std::string_view text)
    {
        LOAN_CHECK_BOUND(text.size() <= capacity - length);
        if (text.empty()) return;
        std::memcpy(data() + length, text.data(), text.size());
        length += text.size();
    }
    void append(std::size_t count, char c)
    {
        LOAN_CHECK_BOUND(count <= capacity - length);
        std::memset(data() + length, c, count);
        length += count;
    }
};

}  // namespace loan
