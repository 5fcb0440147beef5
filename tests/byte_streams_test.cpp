// Input blocks, carriage returns and 0x1A; output grouping and write failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "memory_streams.hpp"

namespace {

TEST(byte_reader, drops_every_carriage_return_and_stops_at_0x1a)
{
    std::vector<std::size_t> requests;
    auto source = loan_test::string_source(
        "a\r\rb\r\nc\x1a"
        "d\r\n" +
        std::string(2000, 'x'));
    loan::byte_reader reader([&](std::span<char> block) {
        requests.push_back(block.size());
        return source(block);
    });
    EXPECT_EQ(loan_test::rest_of(reader), "ab\nc");
    // Nothing after 0x1A is fetched again, and no block is larger than 512.
    EXPECT_EQ(reader.peek(), loan::end_of_input);
    EXPECT_EQ(requests, std::vector<std::size_t>{512});
}

TEST(byte_reader, a_block_of_carriage_returns_alone_does_not_end_the_input)
{
    loan::byte_reader reader(loan_test::string_source(std::string(600, '\r') + "7", 512));
    EXPECT_EQ(loan_test::rest_of(reader), "7");
}

TEST(byte_writer, buffered_and_unbuffered_give_the_same_bytes)
{
    loan_test::string_sink buffered_sink;
    loan_test::string_sink direct_sink;
    loan::byte_writer buffered(buffered_sink.function(), loan::output_grouping::by_line);
    loan::byte_writer direct(direct_sink.function(), loan::output_grouping::immediate);
    const std::string long_text(1100, 'x');
    for (loan::byte_writer* w : {&buffered, &direct}) {
        w->write("prompt: ");
        w->flush();
        w->write(long_text);
        w->end_line();
        w->write("tail");
        w->flush();
    }
    EXPECT_EQ(buffered_sink.bytes, "prompt: " + long_text + "\r\ntail");
    EXPECT_EQ(direct_sink.bytes, buffered_sink.bytes);
    // Buffered: the prompt, two full 512-byte blocks, the rest with the line end, the tail.
    EXPECT_EQ(buffered_sink.writes, 5);
    // Direct: every piece the moment it is produced (prompt, text, line end, tail).
    EXPECT_EQ(direct_sink.writes, 4);
}

TEST(byte_writer, keeps_the_first_error_and_drops_later_output)
{
    int calls = 0;
    loan::byte_writer writer(
        [&calls](std::span<const char>) {
            ++calls;
            return calls == 1 ? EPIPE : ENOSPC;
        },
        loan::output_grouping::immediate);
    EXPECT_EQ(writer.error(), 0);
    writer.write("a");
    writer.write("b");
    writer.end_line();
    EXPECT_EQ(writer.error(), EPIPE);
    EXPECT_EQ(calls, 1);
}

}  // namespace
