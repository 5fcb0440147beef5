// The web page's way into the program's core, compiled to WebAssembly: the
// three fields are read by the program's own number scanner, and a good
// reading gives the console's table text and every row's balances year by
// year. Memory is the module's own; the page allocates the field text and
// releases each result. No input or output of its own.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "byte_streams.hpp"
#include "input_messages.hpp"
#include "number_scanner.hpp"
#include "projection.hpp"
#include "projection_table.hpp"

namespace {

enum class page_status : std::int32_t { table = 0, bad_field = 1, negative_rate = 2 };

struct owned_result;

// What the page reads, at fixed offsets of the 32-bit module's memory.
struct page_result {
    page_status status;
    std::int32_t text_length;
    const char* text;  // the table, lines joined by LF, or the message
    std::array<std::int32_t, loan::table_rows> balance_counts;
    const double* balances;  // every row's balances, one row after the other
    std::int32_t bad_field;  // 0, 1 or 2 for a bad rate, loan or payment; else -1
    owned_result* owner;     // for the release; the page does not read it
};
static_assert(sizeof(void*) != 4 || (offsetof(page_result, text) == 8 && offsetof(page_result, balances) == 40 &&
                                     offsetof(page_result, bad_field) == 44),
              "the page reads the result at these offsets");

struct owned_result {
    page_result view{};
    std::string text;
    std::vector<double> balances;
};

struct field_reading {
    double value = 0;
    std::string message;  // empty when the field holds one number
};

// A field holds exactly one number, white space around it allowed; the bytes
// are read as the console reads its input.
field_reading read_field(std::string_view text, std::string_view what)
{
    std::size_t offset = 0;
    loan::byte_reader reader([text, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), text.size() - offset);
        std::copy_n(text.data() + offset, n, block.data());
        offset += n;
        return loan::read_result{n, 0};
    });
    const loan::scan_result scan = loan::scan_number(reader);
    if (scan.status == loan::scan_status::no_input) return {0, "enter the " + std::string(what)};
    if (scan.status != loan::scan_status::number) return {0, loan::scan_failure_message(what, scan)};
    int c = reader.peek();
    while (loan::is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != loan::end_of_input) {
        return {0, "expected only a number for the " + std::string(what) + ", found " + loan::describe_byte(c) +
                       " after it"};
    }
    return {scan.value, {}};
}

// The table as the console writes it after the amounts prompt, without the
// line end that closes the prompt's line, lines joined by LF.
std::string table_text(const loan::projection_rows& rows)
{
    std::string text(loan::table_heading);
    text += '\n';
    text += loan::table_rule;
    for (const loan::projection_row& row : rows) {
        text += '\n';
        text += loan::row_text(row).view();
    }
    return text;
}

owned_result* compute(std::string_view rate_text, std::string_view loan_text, std::string_view payment_text)
{
    auto* result = new owned_result;
    const field_reading fields[] = {read_field(rate_text, "interest rate"), read_field(loan_text, "loan amount"),
                                    read_field(payment_text, "payment amount")};
    result->view.bad_field = -1;
    for (std::int32_t i = 0; i < 3; ++i) {
        if (!fields[i].message.empty()) {
            result->view.status = page_status::bad_field;
            result->view.bad_field = i;
            result->text = fields[i].message;
            break;
        }
    }
    const double rate = fields[0].value;
    if (result->text.empty() && rate < 0) {
        result->view.status = page_status::negative_rate;
        result->text = "a negative interest rate has no table: in the console program it ends the dialogue";
    }
    if (result->text.empty()) {
        result->view.status = page_status::table;
        const double loan_amount = fields[1].value;
        const double payment_amount = fields[2].value;
        result->text = table_text(loan::project_table(rate, loan_amount, payment_amount));
        for (int row = 0; row < loan::table_rows; ++row) {
            const loan::row_schedule schedule =
                loan::project_schedule(rate, loan_amount, payment_amount, loan::first_study_years + row);
            result->view.balance_counts[static_cast<std::size_t>(row)] = schedule.years;
            for (int k = 0; k < schedule.years; ++k) {
                result->balances.push_back(schedule.by_year[static_cast<std::size_t>(k)].balance);
            }
        }
    }
    result->view.text = result->text.data();
    result->view.text_length = static_cast<std::int32_t>(result->text.size());
    result->view.balances = result->balances.data();
    result->view.owner = result;
    return result;
}

}  // namespace

extern "C" {

// Room for the page to write the fields' text into.
__attribute__((export_name("page_allocate"))) char* page_allocate(std::int32_t size)
{
    return new char[static_cast<std::size_t>(size)];
}

__attribute__((export_name("page_release"))) void page_release(char* bytes) { delete[] bytes; }

// The three fields, each given by its address and length.
__attribute__((export_name("page_compute"))) const page_result* page_compute(const char* rate, std::int32_t rate_length,
                                                                             const char* loan, std::int32_t loan_length,
                                                                             const char* payment,
                                                                             std::int32_t payment_length)
{
    const auto view = [](const char* text, std::int32_t length) {
        return std::string_view(text, static_cast<std::size_t>(length));
    };
    return &compute(view(rate, rate_length), view(loan, loan_length), view(payment, payment_length))->view;
}

__attribute__((export_name("page_release_result"))) void page_release_result(const page_result* result)
{
    delete result->owner;
}
}
