// Text of bounded length in fixed storage: what the table and the amounts are
// made of, so that writing a table allocates nothing. The capacity is a bound
// the caller has proven for its text; appending past it is a programming error,
// caught by an assertion. Not a general string: no insertion, no growth.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace loan {

template <std::size_t capacity>
struct fixed_text {
    std::array<char, capacity> chars{};
    std::size_t length = 0;

    [[nodiscard]] std::string_view view() const { return {chars.data(), length}; }

    void push_back(char c)
    {
        assert(length < capacity);
        chars[length++] = c;
    }
    void append(std::string_view text)
    {
        assert(text.size() <= capacity - length);
        if (text.empty()) return;
        std::memcpy(chars.data() + length, text.data(), text.size());
        length += text.size();
    }
    void append(std::size_t count, char c)
    {
        assert(count <= capacity - length);
        std::memset(chars.data() + length, c, count);
        length += count;
    }
};

}  // namespace loan
