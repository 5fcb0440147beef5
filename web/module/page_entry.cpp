// The web page's way into the program's core, compiled to WebAssembly. The
// three fields are read by the program's own number scanner and judged one by
// one, in words for the page; three good numbers give the console's table
// text, each row's outcome and balances year by year, and the schedule of one
// row with its yearly figures and totals, every amount written by the
// program's own amount text. Results are one JSON text and an array of
// balances in the module's memory; the page releases each result. The module
// describes its own layout, so that the page's script hard-codes none of it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "amount_text.hpp"
#include "byte_streams.hpp"
#include "number_scanner.hpp"
#include "projection.hpp"
#include "projection_table.hpp"
#include "schedule_figures.hpp"

namespace {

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
    std::string text;
    std::vector<double> balances;
};

// A small JSON writer: objects and arrays are opened and closed by the
// caller, commas are placed here.
struct json_text {
    std::string text;
    bool need_comma = false;

    void separate()
    {
        if (need_comma) text += ',';
        need_comma = false;
    }
    void key(std::string_view name)
    {
        separate();
        string_value(name);
        text += ':';
        need_comma = false;
    }
    void open(char bracket)
    {
        separate();
        text += bracket;
    }
    void close(char bracket)
    {
        text += bracket;
        need_comma = true;
    }
    void string_value(std::string_view value)
    {
        separate();
        text += '"';
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (c == '\n') {
                text += "\\n";
            } else if (byte < 0x20) {
                constexpr std::string_view hex = "0123456789abcdef";
                text += "\\u00";
                text += hex[byte / 16];
                text += hex[byte % 16];
            } else {
                text += c;
            }
        }
        text += '"';
        need_comma = true;
    }
    void number_value(long value)
    {
        separate();
        text += std::to_string(value);
        need_comma = true;
    }
    void boolean_value(bool value)
    {
        separate();
        text += value ? "true" : "false";
        need_comma = true;
    }
    void field(std::string_view name, std::string_view value)
    {
        key(name);
        string_value(value);
    }
    void field(std::string_view name, long value)
    {
        key(name);
        number_value(value);
    }
};

enum class field_name { rate, loan, payment };

struct field_reading {
    // "number", "empty" (nothing but white space) or "bad".
    std::string_view state;
    double value = 0;
    std::string message;  // empty for a good number
};

std::string quoted(std::string_view text) { return "\u201c" + std::string(text) + "\u201d"; }

bool is_printable(int c) { return c > ' ' && c < 0x7f; }

// What to say when the field does not hold a number: what to do about it, in
// the words of the page. `after` is the byte that stopped the scan, and
// `number_first` says whether a good number stood before it.
std::string bad_field_message(field_name field, const loan::scan_result& scan, int after, bool number_first)
{
    const bool rate = field == field_name::rate;
    switch (scan.status) {
    case loan::scan_status::no_input:
        if (rate) return "Enter the interest rate in percent a year, such as 5.";
        if (field == field_name::loan) return "Enter the amount borrowed each study year, such as 1000.";
        return "Enter the amount repaid each repayment year, such as 500.";
    case loan::scan_status::out_of_range:
        return "Too large: the largest that works is about 1.8 \u00d7 10^308.";
    case loan::scan_status::no_exponent_digits:
        return "Add digits after the e, as in 1e3, or leave out the e.";
    case loan::scan_status::no_digits:
        return "Add digits: " + quoted(scan.typed) + " alone is not a number.";
    case loan::scan_status::number:
    case loan::scan_status::not_a_number:
        break;
    }
    if (after == ',') return "Leave out commas; a point marks decimals, as in 4.5.";
    if (after == '%') return rate ? "Leave out the % sign: 5 means 5 % a year." : "Leave out the % sign.";
    if (number_first && after == '.') return "Use at most one point in a number.";
    if (!rate && (after == '$' || after >= 0x80)) return "Write the amount without a currency sign, such as 1000.";
    if (is_printable(after)) {
        return quoted(std::string(1, static_cast<char>(after))) +
               " cannot be part of a number: use digits and one point.";
    }
    return "Use only digits and one point, such as 4.5.";
}

// A field holds exactly one number, white space around it allowed; its bytes
// are read as the console reads its input.
field_reading read_field(std::string_view text, field_name field)
{
    std::size_t offset = 0;
    loan::byte_reader reader([text, &offset](std::span<char> block) {
        const std::size_t n = std::min(block.size(), text.size() - offset);
        std::copy_n(text.data() + offset, n, block.data());
        offset += n;
        return loan::read_result{n, 0};
    });
    const loan::scan_result scan = loan::scan_number(reader);
    if (scan.status == loan::scan_status::no_input)
        return {"empty", 0, bad_field_message(field, scan, scan.stop, false)};
    if (scan.status != loan::scan_status::number) return {"bad", 0, bad_field_message(field, scan, scan.stop, false)};
    int c = reader.peek();
    if (c != loan::end_of_input && !loan::is_white_space(c)) return {"bad", 0, bad_field_message(field, scan, c, true)};
    while (loan::is_white_space(c)) {
        reader.skip();
        c = reader.peek();
    }
    if (c != loan::end_of_input) {
        const bool another_number = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        return {"bad", 0, another_number ? "Enter one number only." : bad_field_message(field, scan, c, true)};
    }
    if (field == field_name::rate && scan.value < 0) {
        // The console stops at a negative rate; here it is simply not a rate.
        return {"bad", 0, "The interest rate cannot be negative: enter 0 or more."};
    }
    return {"number", scan.value, {}};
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

std::string_view text_of(const loan::amount_chars& text) { return text.view(); }

// How a row ends, for the words under the table and the chart:
//   repaid: the last payment leaves a balance of zero or less;
//   nothing_owed: nothing is owed at graduation, so nothing is repaid;
//   never_falls: the first repayment year leaves the balance no lower, the
//     payment is no more than the year's interest, and (each year being
//     monotone in the balance) no later year leaves it lower either;
//   not_repaid: the balance falls, but is still positive after the cap;
//   infinite: a balance passes the largest double and becomes +INF or -INF.
std::string_view outcome_of(const loan::row_schedule& schedule)
{
    const int n = schedule.study_years;
    for (int k = 0; k < schedule.years; ++k) {
        if (!std::isfinite(balance_at(schedule, k))) return "infinite";
    }
    const double last = balance_at(schedule, schedule.years - 1);
    if (schedule.years == n) return "nothing_owed";
    if (!(last > 0)) return "repaid";
    if (balance_at(schedule, n) >= balance_at(schedule, n - 1)) return "never_falls";
    return "not_repaid";
}

// One year of a schedule as the page and its CSV show it: the year, the
// balance at its end, the loan in a study year, the payment in a repayment
// year, and the year's interest.
std::array<std::string, 5> year_fields(const loan::row_schedule& schedule, int year, double loan_amount,
                                       double payment_amount)
{
    const bool study = year < schedule.study_years;
    return {std::to_string(year + 1), std::string(text_of(loan::amount_text(balance_at(schedule, year)))),
            study ? std::string(text_of(loan::amount_text(loan_amount))) : std::string(),
            study ? std::string() : std::string(text_of(loan::amount_text(payment_amount))),
            std::string(text_of(loan::amount_text(loan::year_interest(schedule, year, loan_amount, payment_amount))))};
}

void write_schedule(json_text& json, const loan::row_schedule& schedule, double loan_amount, double payment_amount)
{
    json.key("schedule");
    json.open('{');
    json.field("study_years", schedule.study_years);
    json.field("outcome", outcome_of(schedule));
    json.key("years");
    json.open('[');
    for (int year = 0; year < schedule.years; ++year) {
        json.open('[');
        for (const std::string& field : year_fields(schedule, year, loan_amount, payment_amount)) {
            json.string_value(field);
        }
        json.close(']');
    }
    json.close(']');
    const loan::schedule_totals totals = loan::total_schedule(schedule, loan_amount, payment_amount);
    const double last = balance_at(schedule, schedule.years - 1);
    json.field("borrowed", text_of(loan::amount_text(totals.borrowed)));
    json.field("paid", text_of(loan::amount_text(totals.paid)));
    json.field("interest", text_of(loan::amount_text(totals.interest)));
    json.field("last_balance", text_of(loan::amount_text(last)));
    // The part of the last payment beyond what was owed.
    json.field("overpaid", text_of(loan::amount_text(last < 0 ? -last : 0.0)));
    json.close('}');
}

struct field_texts {
    std::string_view rate;
    std::string_view loan;
    std::string_view payment;
};

using field_readings = std::array<field_reading, 3>;

field_readings read_fields(const field_texts& texts)
{
    return {read_field(texts.rate, field_name::rate), read_field(texts.loan, field_name::loan),
            read_field(texts.payment, field_name::payment)};
}

bool all_numbers(const field_readings& fields)
{
    return std::all_of(fields.begin(), fields.end(), [](const field_reading& field) { return field.message.empty(); });
}

owned_result* compute(const field_texts& texts, int chosen_study_years)
{
    auto* result = new owned_result;
    const field_readings fields = read_fields(texts);
    json_text json;
    json.open('{');
    json.key("fields");
    json.open('[');
    for (const field_reading& field : fields) {
        json.open('{');
        json.field("state", field.state);
        json.field("message", field.message);
        json.close('}');
    }
    json.close(']');
    json.key("ready");
    json.boolean_value(all_numbers(fields));
    if (all_numbers(fields)) {
        const double rate = fields[0].value;
        const double loan_amount = fields[1].value;
        const double payment_amount = fields[2].value;
        json.field("table", table_text(loan::project_table(rate, loan_amount, payment_amount)));
        json.field("loan", text_of(loan::amount_text(loan_amount)));
        json.field("payment", text_of(loan::amount_text(payment_amount)));
        // The chosen row's schedule; the first row's for a choice out of range.
        const int wanted = chosen_study_years >= loan::first_study_years && chosen_study_years <= loan::last_study_years
                               ? chosen_study_years
                               : loan::first_study_years;
        loan::row_schedule chosen{};
        json.key("rows");
        json.open('[');
        for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
            const loan::row_schedule schedule = loan::project_schedule(rate, loan_amount, payment_amount, study_years);
            const double last = balance_at(schedule, schedule.years - 1);
            json.open('{');
            json.field("study_years", study_years);
            json.field("payment_years", schedule.years - study_years);
            json.field("years", schedule.years);
            json.field("outcome", outcome_of(schedule));
            json.field("graduation_debt", text_of(loan::amount_text(balance_at(schedule, study_years - 1))));
            json.field("last_balance", text_of(loan::amount_text(last)));
            if (schedule.years > study_years) {
                json.field("first_interest", text_of(loan::amount_text(loan::year_interest(
                                                 schedule, study_years, loan_amount, payment_amount))));
            }
            json.close('}');
            for (int year = 0; year < schedule.years; ++year) result->balances.push_back(balance_at(schedule, year));
            if (study_years == wanted) chosen = schedule;
        }
        json.close(']');
        write_schedule(json, chosen, loan_amount, payment_amount);
    }
    json.close('}');
    result->text = std::move(json.text);
    return result;
}

// RFC 4180: a field with a comma, a quote or a line break is quoted, its
// quotes doubled.
void append_csv_field(std::string& csv, std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        csv += field;
        return;
    }
    csv += '"';
    for (const char c : field) {
        if (c == '"') csv += '"';
        csv += c;
    }
    csv += '"';
}

void append_csv_line(std::string& csv, std::initializer_list<std::string_view> fields)
{
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) csv += ',';
        first = false;
        append_csv_field(csv, field);
    }
    csv += "\r\n";
}

// Every row's schedule, one line a year, with a header line; empty when a
// field does not hold a number.
owned_result* schedules_csv(const field_texts& texts)
{
    auto* result = new owned_result;
    const field_readings fields = read_fields(texts);
    if (!all_numbers(fields)) return result;
    const double rate = fields[0].value;
    const double loan_amount = fields[1].value;
    const double payment_amount = fields[2].value;
    std::string& csv = result->text;
    append_csv_line(csv, {"Study years", "Year", "Balance", "Loan", "Payment", "Interest"});
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        const loan::row_schedule schedule = loan::project_schedule(rate, loan_amount, payment_amount, study_years);
        const std::string study_years_text = std::to_string(study_years);
        for (int year = 0; year < schedule.years; ++year) {
            const std::array<std::string, 5> f = year_fields(schedule, year, loan_amount, payment_amount);
            append_csv_line(csv, {study_years_text, f[0], f[1], f[2], f[3], f[4]});
        }
    }
    return result;
}

const page_result* finish(owned_result* result)
{
    result->view.text = result->text.data();
    result->view.text_length = static_cast<std::int32_t>(result->text.size());
    result->view.balances = result->balances.data();
    result->view.balance_count = static_cast<std::int32_t>(result->balances.size());
    result->view.owner = result;
    return &result->view;
}

field_texts texts_of(const char* rate, std::int32_t rate_length, const char* loan, std::int32_t loan_length,
                     const char* payment, std::int32_t payment_length)
{
    const auto view = [](const char* text, std::int32_t length) {
        return std::string_view(text, static_cast<std::size_t>(length));
    };
    return {view(rate, rate_length), view(loan, loan_length), view(payment, payment_length)};
}

std::string layout_text()
{
    json_text json;
    json.open('{');
    json.field("rows", loan::table_rows);
    json.field("first_study_years", loan::first_study_years);
    json.field("last_study_years", loan::last_study_years);
    json.field("max_payment_years", loan::max_payment_years);
    json.field("max_amount_text_length", static_cast<long>(loan::max_amount_text_length));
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

__attribute__((export_name("page_release"))) void page_release(char* bytes) { delete[] bytes; }

// The module's layout as JSON, in memory the page releases with page_release.
__attribute__((export_name("page_layout"))) const char* page_layout()
{
    const std::string text = layout_text();
    char* copy = new char[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = '\0';
    return copy;
}

// The three fields, each given by its address and length, and the study
// years whose schedule is wanted.
__attribute__((export_name("page_compute"))) const page_result* page_compute(const char* rate, std::int32_t rate_length,
                                                                             const char* loan, std::int32_t loan_length,
                                                                             const char* payment,
                                                                             std::int32_t payment_length,
                                                                             std::int32_t study_years)
{
    return finish(compute(texts_of(rate, rate_length, loan, loan_length, payment, payment_length), study_years));
}

// Every row's schedule as CSV, for the same three fields.
__attribute__((export_name("page_csv"))) const page_result* page_csv(const char* rate, std::int32_t rate_length,
                                                                     const char* loan, std::int32_t loan_length,
                                                                     const char* payment, std::int32_t payment_length)
{
    return finish(schedules_csv(texts_of(rate, rate_length, loan, loan_length, payment, payment_length)));
}

__attribute__((export_name("page_release_result"))) void page_release_result(const page_result* result)
{
    delete result->owner;
}

// An amount's text, as the table writes it, into `out` (room for
// max_amount_text_length bytes); returns its length.
__attribute__((export_name("page_amount_text"))) std::int32_t page_amount_text(double value, char* out)
{
    const loan::amount_chars text = loan::amount_text(value);
    std::copy(text.chars.begin(), text.chars.begin() + static_cast<std::ptrdiff_t>(text.length), out);
    return static_cast<std::int32_t>(text.length);
}
}
