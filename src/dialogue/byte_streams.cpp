/*
 * Holds the slower paths behind the inline peek and write. The reader refills its block once every
 * byte is consumed; the writer passes full or flushed buffers to send, the one place that calls
 * write_.
 */
#include "byte_streams.hpp"

#include <algorithm>
#include <utility>

namespace loan {

byte_reader::byte_reader(read_function read) : read_(std::move(read)) {}

int byte_reader::peek_further()
{
    while (!ended_) {
        while (position_ < length_) {
            const char c = block_[position_];
            // The mark is not stepped over, so buffered() still stops in front of it.
            if (c == end_of_file_mark) {
                ended_ = true;
                return end_of_input;
            }
            if (c != carriage_return) return static_cast<unsigned char>(c);
            ++position_;
        }
        position_ = 0;
        const read_result r = read_(std::span<char>(block_));
        error_ = r.error;
        // Clamping keeps position_ inside the block whatever count the callable reports.
        length_ = error_ != 0 ? 0 : std::min(r.count, block_.size());
        if (length_ == 0) ended_ = true;
    }
    return end_of_input;
}

std::string_view byte_reader::buffered() const
{
    const std::string_view rest(block_.data() + position_, length_ - position_);
    return rest.substr(0, rest.find(end_of_file_mark));
}

byte_writer::byte_writer(const write_function& write, output_grouping grouping) : write_(write), grouping_(grouping) {}

void byte_writer::send(std::span<const char> bytes)
{
    // Once a write has failed nothing more is sent, so error_ keeps the first errno value.
    if (error_ != 0 || bytes.empty()) return;
    error_ = write_(bytes);
}

void byte_writer::write_further(std::string_view text)
{
    if (text.empty()) return;
    if (grouping_ == output_grouping::immediate) {
        send(text);
        return;
    }
    // With 500 bytes held, a 30-byte text fills the last 12 places, is flushed, and leaves 18 in
    // the buffer.
    while (!text.empty()) {
        const std::size_t n = std::min(text.size(), buffer_.size() - used_);
        std::copy_n(text.begin(), n, buffer_.begin() + static_cast<std::ptrdiff_t>(used_));
        used_ += n;
        text.remove_prefix(n);
        if (used_ == buffer_.size()) flush();
    }
}

void byte_writer::flush()
{
    send(std::span<const char>(buffer_.data(), used_));
    // Emptied even after a failure, so the loop in write_further finds room and ends.
    used_ = 0;
}

}  // namespace loan
