// Byte-level input and output of the dialogue, independent of where the bytes
// come from or go to. Input arrives in blocks of at most 512 bytes; carriage
// returns are dropped wherever they stand and byte 0x1A ends the input for good.
// Output is either written at once or collected in a 512-byte buffer that
// flushes at every line end; after a failed write all further output is dropped
// and the first error is kept for the caller to report.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace loan {

inline constexpr int end_of_input = -1;
inline constexpr std::size_t block_size = 512;

// Fills at most block.size() bytes and returns how many; 0 means the input has
// ended (a read error counts as an end).
using read_function = std::function<std::size_t(std::span<char> block)>;

// Writes all of the bytes; returns 0, or the errno value of the failure.
using write_function = std::function<int(std::span<const char> bytes)>;

class byte_reader {
public:
    explicit byte_reader(read_function read);

    // The next byte as 0..255, or end_of_input. Fetches a new block only when
    // the current one is used up, so it waits for input only when it must.
    int peek();
    // Consumes the byte that peek returned.
    void skip();

private:
    read_function read_;
    std::array<char, block_size> block_{};
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
};

class byte_writer {
public:
    // Unbuffered output (for a terminal) writes every piece the moment it is
    // produced; buffered output gives the same bytes in fewer writes.
    byte_writer(write_function write, bool buffered);

    void write(std::string_view text);
    // Carriage return and line feed, then a flush.
    void end_line();
    void flush();
    // 0 while every write has succeeded, else the errno value of the first failure.
    [[nodiscard]] int error() const { return error_; }

private:
    void send(std::span<const char> bytes);

    write_function write_;
    bool buffered_;
    std::array<char, block_size> buffer_{};
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace loan
