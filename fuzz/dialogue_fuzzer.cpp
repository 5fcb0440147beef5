// Whole dialogues over arbitrary input bytes, in-process. Whatever the input,
// the dialogue must end with status 0 or 1 (a message exactly when it is 1),
// its output must be prompts and well-formed tables only, and the bytes must
// not depend on how the input is split into blocks or whether output is
// buffered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialogue.hpp"
#include "expected_text.hpp"
#include "memory_streams.hpp"

namespace {

using loan_test::amounts_prompt;
using loan_test::rate_prompt;
const std::string table_head = "\r\n" + loan_test::table_heading + "\r\n" + loan_test::table_rule + "\r\n";

void require(bool condition)
{
    if (!condition) std::abort();
}

bool take(std::string_view& text, std::string_view prefix)
{
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool is_amount_text(std::string_view a)
{
    if (a == "+INF" || a == "-INF") return true;
    if (!a.empty() && a.front() == '-') a.remove_prefix(1);
    const std::size_t point = a.find('.');
    if (a.empty() || point == std::string_view::npos || point == 0) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char c = a[i];
        if (i == point) continue;
        if (!(c >= '0' && c <= '9') && !(c == 'e' || c == '+')) return false;
    }
    return true;
}

// One row: study years right-aligned in 6, the amount in at least 20, the
// payment years (0 to 100) right-aligned in the last 15.
void check_row(std::string_view line, int study_years)
{
    const std::string years = std::to_string(study_years);
    require(line.size() >= 41);
    require(line.substr(0, 6) == std::string(6 - years.size(), ' ') + years);
    const std::string_view payment = line.substr(line.size() - 15);
    const std::size_t digits_at = payment.find_first_not_of(' ');
    require(digits_at != std::string_view::npos);
    const std::string_view digits = payment.substr(digits_at);
    require(digits.find_first_not_of("0123456789") == std::string_view::npos);
    require(digits.size() <= 3 && (digits.size() == 1 || digits[0] != '0'));
    require(std::stoi(std::string(digits)) <= 100);
    const std::string_view amount_field = line.substr(6, line.size() - 21);
    const std::size_t amount_at = amount_field.find_first_not_of(' ');
    require(amount_at != std::string_view::npos);
    require(amount_field.size() == 20 || amount_at == 0);
    require(is_amount_text(amount_field.substr(amount_at)));
}

void check_output(std::string_view out, const loan::dialogue_outcome& outcome)
{
    require(outcome.exit_status == 0 || outcome.exit_status == 1);
    require(outcome.message.empty() == (outcome.exit_status == 0));
    require(take(out, rate_prompt));
    while (!out.empty()) {
        require(take(out, amounts_prompt));
        if (out.empty()) {
            require(outcome.exit_status == 1);  // an amount could not be read
            return;
        }
        require(take(out, table_head));
        for (int study_years = 4; study_years <= 10; ++study_years) {
            const std::size_t end = out.find("\r\n");
            require(end != std::string_view::npos);
            check_row(out.substr(0, end), study_years);
            out.remove_prefix(end + 2);
        }
        require(take(out, "\r\n"));
        require(take(out, rate_prompt));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::string first_output;
    for (const auto& [chunk, grouping] : {std::pair{loan::block_size, loan::output_grouping::by_line},
                                          std::pair{std::size_t{3}, loan::output_grouping::immediate}}) {
        loan_test::string_sink sink;
        loan::byte_reader reader(loan_test::string_source(input, chunk));
        loan::byte_writer writer(sink.function(), grouping);
        const loan::dialogue_outcome outcome = loan::run_dialogue(reader, writer);
        check_output(sink.bytes, outcome);
        if (grouping == loan::output_grouping::by_line) {
            first_output = sink.bytes;
        } else {
            require(sink.bytes == first_output);
        }
    }
    return 0;
}
