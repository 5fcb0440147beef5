// The page module's computation over arbitrary bytes in every field, in
// process. Whatever the fields hold, the answer must be JSON (read by an
// independent parser) in which each field holds a number or says what to
// do, a result stands exactly when every field holds a number, and then
// every row, the chosen schedule and the balances beside them agree; the
// CSVs are written exactly then.
// The input: a byte choosing the study length (its low bits) and whether
// pinned fields follow (its top bit), then the field texts separated by NUL
// bytes, the pinned ones after the first scenario's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "field_reading.hpp"
#include "results.hpp"

namespace {

using loan::page::field_count;
using loan::page::field_texts;
using nlohmann::json;

void require(bool condition)
{
    if (!condition) std::abort();
}

// The next text up to a NUL byte or the end.
std::string_view next_text(std::string_view& input)
{
    const std::size_t end = input.find('\0');
    const std::string_view text = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return text;
}

field_texts texts_from(std::string_view& input)
{
    field_texts texts{};
    for (std::string_view& text : texts) text = next_text(input);
    return texts;
}

void check_fields(const json& fields, const loan::page::field_readings& read)
{
    for (std::size_t i = 0; i < field_count; ++i) {
        const json& field = fields.at(std::string(loan::page::page_fields[i].key));
        const std::string state = field.at("state");
        const std::string message = field.at("message");
        require(state == "number" || state == "empty" || state == "invalid");
        require((state == "number") == message.empty());
        require((state == "number") == (read[i].state == loan::page::field_state::number));
    }
}

void check_result(const json& result, const loan::page::field_readings& read, std::size_t balance_count, int chosen)
{
    check_fields(result.at("fields"), read);
    const bool ready = result.at("ready");
    require(ready == read.inputs.has_value());
    if (!ready) {
        require(balance_count == 0);
        return;
    }
    const json& rows = result.at("rows");
    require(rows.size() == loan::table_rows);
    std::size_t years = 0;
    for (const json& row : rows) {
        const int row_years = row.at("years");
        require(row_years == row.at("study_years").get<int>() + row.at("payment_years").get<int>());
        require(row.at("payment_years").get<int>() >= 0 && row.at("payment_years") <= loan::max_payment_years);
        years += static_cast<std::size_t>(row_years);
        for (const auto& column : loan::page::results_columns) {
            require(row.at("cells").contains(std::string(column.key)) == column.on_page);
        }
    }
    require(years == balance_count);
    const json& schedule = result.at("schedule");
    const int shown =
        chosen >= loan::first_study_years && chosen <= loan::last_study_years ? chosen : loan::first_study_years;
    require(schedule.at("study_years") == shown);
    require(schedule.at("rows").size() ==
            rows.at(static_cast<std::size_t>(shown - loan::first_study_years)).at("years").get<std::size_t>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const bool pinned = (data[0] & 0x80) != 0;
    const int chosen = data[0] & 0x0f;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const loan::page::field_readings read = loan::page::read_fields(texts_from(input));
    const loan::page::field_readings pinned_read = loan::page::read_fields(texts_from(input));

    const loan::page::result_content content =
        loan::page::compute_result(read, pinned ? &pinned_read : nullptr, chosen);
    if (!json::accept(content.text)) {
        std::fwrite(content.text.data(), 1, content.text.size(), stderr);  // the text at fault, for the report
        require(false);
    }
    const json result = json::parse(content.text);
    check_result(result, read, content.balances.size(), chosen);
    if (pinned) {
        const json& pinned_part = result.at("pinned");
        require(pinned_part.at("ready") == pinned_read.inputs.has_value());
    }

    const std::string schedules = loan::page::schedules_csv(read);
    const std::string results = loan::page::results_csv(read);
    require(schedules.empty() != read.inputs.has_value());
    require(results.empty() != read.inputs.has_value());
    require(results.empty() || results.ends_with("\r\n"));
    return 0;
}
