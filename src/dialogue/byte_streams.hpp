// Byte-level input and output of the dialogue, independent of where the bytes
// come from or go to. Input arrives in blocks of at most 512 bytes; carriage
// returns are dropped wherever they stand and byte 0x1A ends the input for good.
// A failed read also ends it, but is kept apart from a clean end so that the
// caller can report it. Output is either written at once or collected in a
// 512-byte buffer that is written at every line end; after a failed write all
// further output is dropped and the first error is kept for the caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>

#include "contract.hpp"

namespace loan {

inline constexpr int end_of_input = -1;
inline constexpr std::size_t block_size = 512;
inline constexpr char carriage_return = '\r';
inline constexpr char end_of_file_mark = '\x1a';

struct read_result {
    std::size_t count;  // bytes delivered; 0 is the end of input
    int error;          // 0, or the errno value of a failed read (count is then 0)
};

// Fills at most block.size() bytes.
using read_function = std::function<read_result(std::span<char> block)>;

// A callable that captures at most a few references, kept in place and
// called through one function pointer with its arguments in registers:
// std::function checks for emptiness first and passes them through memory,
// which the writer would pay at every line. No allocation.
template <typename signature>
class small_function;

template <typename result, typename... arguments>
class small_function<result(arguments...)> {
public:
    // Converts implicitly, as std::function does, so that a lambda stands
    // wherever a write_function is asked for.
    template <typename callable>
    // cppcheck-suppress noExplicitConstructor
    small_function(callable f)
        : call_([](void* storage, arguments... values) -> result {
              return (*std::launder(static_cast<callable*>(storage)))(values...);
          })
    {
        static_assert(sizeof(callable) <= sizeof(storage_) && alignof(callable) <= alignof(void*) &&
                          std::is_trivially_copyable_v<callable>,
                      "a small function holds a few captured references");
        ::new (static_cast<void*>(storage_)) callable(f);
    }
    result operator()(arguments... values) { return call_(storage_, values...); }

private:
    alignas(void*) unsigned char storage_[4 * sizeof(void*)];
    result (*call_)(void*, arguments...);
};

// Writes all of the bytes; returns 0, or the errno value of the failure.
using write_function = small_function<int(std::span<const char> bytes)>;

class byte_reader {
public:
    explicit byte_reader(read_function read);

    // The next byte as 0..255, or end_of_input. Fetches a new block only when
    // the current one is used up, so it waits for input only when it must.
    // Inline for the common byte; the rest in peek_further.
    int peek()
    {
        if (position_ < length_) {
            const char c = block_[position_];
            if (c != carriage_return && c != end_of_file_mark) return static_cast<unsigned char>(c);
        }
        return peek_further();
    }
    // Consumes the byte that peek returned.
    void skip()
    {
        if (position_ < length_) ++position_;
    }
    // The rest of the current block from the byte peek returned, as fetched:
    // carriage returns and an end-of-file mark still in. For reading a whole
    // token at once where it lies in the block.
    [[nodiscard]] std::string_view block_rest() const { return {block_.data() + position_, length_ - position_}; }
    // Consumes count bytes of block_rest(), none of them an end-of-file mark.
    void skip(std::size_t count)
    {
        LOAN_CHECK_BOUND(count <= length_ - position_);
        position_ += count;
    }
    // 0, or the errno value of the read that ended the input.
    [[nodiscard]] int error() const { return error_; }
    // The bytes already fetched and not consumed, from the one peek returned
    // to the end of the block or an end-of-file mark, carriage returns still
    // in. Never waits for input: a message may quote them.
    [[nodiscard]] std::string_view buffered() const;

private:
    int peek_further();

    read_function read_;
    std::array<char, block_size> block_{};
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    bool ended_ = false;
    int error_ = 0;
};

enum class output_grouping {
    immediate,  // every piece is written the moment it is produced (a terminal)
    by_line,    // collected, and written at every line end and when full
};

class byte_writer {
public:
    byte_writer(const write_function& write, output_grouping grouping);

    // Inline for the common piece, which fits the buffer; the rest in write_further.
    void write(std::string_view text)
    {
        if (grouping_ == output_grouping::by_line && !text.empty() && text.size() < buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
            return;
        }
        write_further(text);
    }
    // Carriage return and line feed, then a flush.
    void end_line()
    {
        write("\r\n");
        flush();
    }
    // text and a line end, as write(text) then end_line() would.
    void write_line(std::string_view text)
    {
        if (grouping_ == output_grouping::by_line && text.size() + 2 < buffer_.size() - used_) {
            std::memcpy(buffer_.data() + used_, text.data(), text.size());
            used_ += text.size();
            buffer_[used_++] = '\r';
            buffer_[used_++] = '\n';
            flush();
            return;
        }
        write(text);
        end_line();
    }
    void flush();
    // 0 while every write has succeeded, else the errno value of the first failure.
    [[nodiscard]] int error() const { return error_; }

private:
    void write_further(std::string_view text);
    void send(std::span<const char> bytes);

    write_function write_;
    output_grouping grouping_;
    std::array<char, block_size> buffer_{};
    std::size_t used_ = 0;
    int error_ = 0;
};

}  // namespace loan
