// No heap allocation while the program reads numbers, computes tables and
// writes them: this test program counts every allocation made through
// operator new while whole dialogues run on streams whose storage was made
// beforehand. A program of its own, since it replaces the global allocation
// functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "dialogue.hpp"
#include "expected_text.hpp"

namespace {

long allocations = 0;
bool counting = false;

}  // namespace

void* operator new(std::size_t size)
{
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }

namespace {

TEST(allocation, none_while_tables_are_computed_and_written)
{
    // Everyday amounts, amounts past 10^19 (the big-integer digits), long
    // tokens (the exact conversion), infinite debts and a capped table.
    std::string input;
    for (int i = 0; i < 200; ++i) {
        input += "5 1000 500\r\n6.8 5000 3000\n";
        input += "3.5 1e25 1e24 5 1e308 100 10 1000 100\n";
        input += "4.125 " + std::string(300, '7') + ".5e-290 123456789012345678901234567890\n";
    }
    input += "-1\n";
    std::size_t offset = 0;
    loan::byte_reader reader([&input, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), input.size() - offset);
        std::copy_n(input.data() + offset, n, block.data());
        offset += n;
        return loan::read_result{n, 0};
    });
    std::string output;
    output.reserve(1 << 22);
    loan::byte_writer writer(
        [&output](std::span<const char> bytes) {
            output.append(bytes.data(), bytes.size());
            return 0;
        },
        loan::output_grouping::by_line);

    counting = true;
    const loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
    counting = false;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(outcome.exit_status, 0) << outcome.message;
    EXPECT_LT(output.size(), output.capacity());
    // The first table, to show that the work was done.
    EXPECT_EQ(output.substr(0, loan_test::rate_prompt.size() + loan_test::amounts_prompt.size() +
                                   loan_test::table_5_1000_500.size()),
              loan_test::rate_prompt + loan_test::amounts_prompt + loan_test::table_5_1000_500);
}

}  // namespace
