// The module's interface to the page: the functions the page calls, by their
// export names, and the layout it reads once. The layout is the contract
// between the two: the input fields with their choices and limits, and the
// columns of each table (from page_fields.hpp and results.hpp), the
// outcomes' names, the longest study and the repayment cap, and where a result's parts lie in memory and how a
// field's text is passed. The page builds its fields, address, summary and
// tables from it; the page's script names keys of it only through its
// checked types (web/page/contract.d.ts). Every result is one text and an
// array of balances in the module's memory, which the page releases. Nothing
// is computed here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "contract.hpp"
#include "field_reading.hpp"
#include "json_writer.hpp"
#include "projection_algorithm.hpp"
#include "results.hpp"

namespace {

using loan::page::field_readings;
using loan::page::json_text;
using loan::page::result_content;

struct owned_result;

// What the page reads, at the offsets that page_layout gives.
struct page_result {
    std::int32_t text_length;
    const char* text;  // JSON for a computation, the CSV text for a download
    std::int32_t balance_count;
    const double* balances;  // every row's balances year by year, rows one after another
    owned_result* owner;     // for the release; the page does not read it
};

struct owned_result {
    page_result view{};
    result_content content;
};

// The content moved to memory the page reads through the returned view and
// hands back to page_release_result.
const page_result* hand_over(result_content content)
{
    auto* result = new owned_result;
    result->content = std::move(content);
    result->view.text = result->content.text.data();
    result->view.text_length = static_cast<std::int32_t>(result->content.text.size());
    result->view.balances = result->content.balances.data();
    result->view.balance_count = static_cast<std::int32_t>(result->content.balances.size());
    result->view.owner = result;
    return &result->view;
}

// How the page passes its fields: for each, the address of its UTF-8 text and
// its length in bytes, in the order of page_fields.
struct field_span {
    const char* text;
    std::int32_t length;
};

std::string_view text_of(const field_span& span) { return {span.text, static_cast<std::size_t>(span.length)}; }

// The reader's way of writing numbers: after the fields, two spans more,
// its grouping and its decimal separator, and whether it groups the Indian
// way.
loan::page::number_separators separators_at(const field_span* spans, std::int32_t indian)
{
    return {text_of(spans[0]), text_of(spans[1]), indian != 0};
}

// The fields that begin at `spans`, read in the reader's way.
field_readings read_texts(const field_span* spans, const loan::page::number_separators& separators)
{
    loan::page::field_texts texts{};
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = text_of(spans[i]);
    return loan::page::read_fields(texts, separators);
}

// One scenario's fields and the reader's separators after them, read.
field_readings one_scenario(const field_span* fields, std::int32_t indian)
{
    return read_texts(fields, separators_at(fields + loan::page::field_count, indian));
}

void string_list(json_text& json, std::string_view name, const auto& list)
{
    json.key(name);
    json.open('[');
    for (const std::string_view item : list) json.string_value(item);
    json.close(']');
}

// A limit as the layout gives it: a whole number, or none for no limit.
void limit_field(json_text& json, std::string_view name, double limit)
{
    if (limit == loan::page::no_limit || limit == -loan::page::no_limit) return;
    json.field(name, static_cast<long>(limit));
}

void write_fields(json_text& json)
{
    static constexpr std::array<std::string_view, 3> kind_names = {"decimal", "whole", "choice"};
    json.key("fields");
    json.open('[');
    for (const loan::page::field_definition& field : loan::page::page_fields) {
        json.open('{');
        json.field("key", field.key);
        json.field("address", field.address);
        json.field("kind", kind_names[static_cast<std::size_t>(field.kind)]);
        json.field("group", field.group);
        json.field("default", field.default_text);
        json.field("example", field.example_text);
        limit_field(json, "least", field.least);
        limit_field(json, "most", field.most);
        if (!field.choices.empty()) string_list(json, "choices", field.choices);
        if (!field.most_set_by.empty()) {
            json.key("most_set_by");
            json.open('{');
            json.field("field", field.most_set_by);
            json.key("limits");
            json.open('{');
            for (const loan::page::choice_limit& limit : field.most_by_choice) {
                json.field(limit.choice, static_cast<long>(limit.most));
            }
            json.close('}');
            // The unit a number is counted in under each choice, which may
            // follow the number.
            json.key("units");
            json.open('{');
            for (const loan::page::choice_limit& limit : field.most_by_choice) json.field(limit.choice, limit.unit);
            json.close('}');
            json.close('}');
        }
        json.close('}');
    }
    json.close(']');
}

void write_tables(json_text& json)
{
    json.key("tables");
    json.open('{');
    json.key("results");
    json.open('[');
    for (const loan::page::results_column& column : loan::page::results_columns) {
        json.open('{');
        json.field("key", column.key);
        json.field("csv", column.csv_header);
        json.field("kind", loan::page::column_kind_names[static_cast<std::size_t>(column.kind)]);
        json.key("on_page");
        json.boolean_value(column.on_page);
        json.close('}');
    }
    json.close(']');
    json.key("schedule");
    json.open('[');
    for (const loan::page::schedule_column& column : loan::page::schedule_columns) {
        json.open('{');
        json.field("key", column.key);
        json.field("csv", column.csv_header);
        json.close('}');
    }
    json.close(']');
    json.close('}');
}

std::string layout_text()
{
    json_text json;
    json.open('{');
    json.field("last_study_years", loan::last_study_years);
    json.field("max_payment_years", loan::max_payment_years);
    write_fields(json);
    write_tables(json);
    string_list(json, "outcomes", loan::page::outcome_names);
    string_list(json, "needed_outcomes", loan::page::needed_payment_names);
    string_list(json, "field_states", loan::page::field_state_names);
    json.key("field_span");
    json.open('{');
    json.field("size", static_cast<long>(sizeof(field_span)));
    json.field("text", static_cast<long>(offsetof(field_span, text)));
    json.field("length", static_cast<long>(offsetof(field_span, length)));
    json.close('}');
    json.key("result");
    json.open('{');
    json.field("text_length", static_cast<long>(offsetof(page_result, text_length)));
    json.field("text", static_cast<long>(offsetof(page_result, text)));
    json.field("balance_count", static_cast<long>(offsetof(page_result, balance_count)));
    json.field("balances", static_cast<long>(offsetof(page_result, balances)));
    json.close('}');
    json.close('}');
    return json.text;
}

}  // namespace

extern "C" {

// Room for the page to write the fields' text into.
__attribute__((export_name("page_allocate"))) char* page_allocate(std::int32_t size)
{
    return new char[static_cast<std::size_t>(size)];
}

__attribute__((export_name("page_release"))) void page_release(const char* bytes) { delete[] bytes; }

// The module's layout as JSON, in memory the page releases with page_release.
__attribute__((export_name("page_layout"))) const char* page_layout()
{
    const std::string text = layout_text();
    char* copy = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    return copy;
}

// The fields, in the order of the layout's, `scenarios` of them: one for the
// result alone, two when the page compares it with pinned fields, which
// follow; then the reader's separators, grouping the Indian way where
// `indian`. `study_years` picks the schedule shown.
__attribute__((export_name("page_compute"))) const page_result* page_compute(const field_span* fields,
                                                                             std::int32_t scenarios,
                                                                             std::int32_t study_years,
                                                                             std::int32_t indian)
{
    LOAN_CHECK_BOUND(scenarios == 1 || scenarios == 2);
    const auto count = static_cast<std::size_t>(scenarios);
    const loan::page::number_separators separators = separators_at(fields + count * loan::page::field_count, indian);
    const field_readings read = read_texts(fields, separators);
    const field_readings pinned =
        count == 2 ? read_texts(fields + loan::page::field_count, separators) : field_readings{};
    return hand_over(loan::page::compute_result(read, count == 2 ? &pinned : nullptr, study_years));
}

// Every row's schedule as CSV, for one scenario.
__attribute__((export_name("page_csv"))) const page_result* page_csv(const field_span* fields, std::int32_t indian)
{
    return hand_over({loan::page::schedules_csv(one_scenario(fields, indian)), {}});
}

// The schedule of `study_years` period by period after graduation: JSON
// (`csv` 0) for the page to show, or CSV (`csv` 1) to download.
__attribute__((export_name("page_periods"))) const page_result* page_periods(const field_span* fields,
                                                                             std::int32_t study_years, std::int32_t csv,
                                                                             std::int32_t indian)
{
    const field_readings read = one_scenario(fields, indian);
    return hand_over(
        {csv != 0 ? loan::page::periods_csv(read, study_years) : loan::page::periods_json(read, study_years), {}});
}

// The results table as CSV, for one scenario.
__attribute__((export_name("page_results_csv"))) const page_result* page_results_csv(const field_span* fields,
                                                                                     std::int32_t indian)
{
    return hand_over({loan::page::results_csv(one_scenario(fields, indian)), {}});
}

__attribute__((export_name("page_release_result"))) void page_release_result(const page_result* result)
{
    delete result->owner;
}
}
