// In-memory byte sources and sinks for driving the program's streams in tests.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "byte_streams.hpp"

namespace loan_test {

// Delivers `data` in pieces of at most `chunk` bytes, as a pipe or a terminal
// would, then the end of input, or the failure `error` when it is not 0.
inline loan::read_function string_source(std::string data, std::size_t chunk = loan::block_size, int error = 0)
{
    auto state = std::make_shared<std::pair<std::string, std::size_t>>(std::move(data), 0);
    return [state, chunk, error](std::span<char> block) -> loan::read_result {
        auto& [bytes, position] = *state;
        const std::size_t n = std::min({chunk, block.size(), bytes.size() - position});
        if (n == 0) return {0, error};
        std::memcpy(block.data(), bytes.data() + position, n);
        position += n;
        return {n, 0};
    };
}

// Appends everything written to `sink`; `writes` counts the write calls.
struct string_sink {
    std::string bytes;
    int writes = 0;
    loan::write_function function()
    {
        return [this](std::span<const char> data) {
            bytes.append(data.data(), data.size());
            ++writes;
            return 0;
        };
    }
};

// Everything the reader still holds, up to the end of input.
inline std::string rest_of(loan::byte_reader& reader)
{
    std::string rest;
    for (int c = reader.peek(); c != loan::end_of_input; c = reader.peek()) {
        rest.push_back(static_cast<char>(c));
        reader.skip();
    }
    return rest;
}

}  // namespace loan_test
