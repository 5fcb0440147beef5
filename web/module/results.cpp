// The result's JSON and the CSV share the loop over the study lengths and the
// text of a schedule year; the JSON's fields are named as the page reads them.
#include "results.hpp"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "amount_text.hpp"
#include "json_writer.hpp"
#include "projection.hpp"
#include "projection_table.hpp"
#include "schedule_figures.hpp"

namespace loan::page {

namespace {

// Every length of study's schedule, shortest first: the one loop over the
// table's rows.
template <typename Visit>
void for_each_schedule(const projection_inputs& inputs, Visit&& visit)
{
    for (int study_years = first_study_years; study_years <= last_study_years; ++study_years) {
        visit(project_schedule(inputs.rate, inputs.loan_amount, inputs.payment_amount, study_years));
    }
}

std::string_view text_of(const amount_chars& text) { return text.view(); }

std::string_view outcome_name(outcome of) { return outcome_names[static_cast<std::size_t>(of)]; }

outcome outcome_of(const row_schedule& schedule)
{
    const int n = schedule.study_years;
    for (int k = 0; k < schedule.years; ++k) {
        if (!std::isfinite(balance_at(schedule, k))) return outcome::infinite;
    }
    const double last = balance_at(schedule, schedule.years - 1);
    if (schedule.years == n) return outcome::nothing_owed;
    if (!(last > 0)) return outcome::repaid;
    if (balance_at(schedule, n) >= balance_at(schedule, n - 1)) return outcome::never_falls;
    return outcome::not_repaid;
}

// The table as the console writes it after the amounts prompt, without the
// line end that closes the prompt's line, lines joined by LF.
std::string table_text(const projection_rows& rows)
{
    std::string text(table_heading);
    text += '\n';
    text += table_rule;
    for (const projection_row& row : rows) {
        text += '\n';
        text += row_text(row).view();
    }
    return text;
}

// One year of a schedule as the page and its CSV show it: the year, the
// balance at its end, the loan in a study year, the payment in a repayment
// year, and the year's interest.
std::array<std::string, 5> year_fields(const row_schedule& schedule, int year, const projection_inputs& inputs)
{
    const bool study = year < schedule.study_years;
    return {
        std::to_string(year + 1), std::string(text_of(amount_text(balance_at(schedule, year)))),
        study ? std::string(text_of(amount_text(inputs.loan_amount))) : std::string(),
        study ? std::string() : std::string(text_of(amount_text(inputs.payment_amount))),
        std::string(text_of(amount_text(year_interest(schedule, year, inputs.loan_amount, inputs.payment_amount))))};
}

void write_fields(json_text& json, const field_readings& read)
{
    json.key("fields");
    json.open('[');
    for (const field_reading& field : read.fields) {
        json.open('{');
        json.field("state", field.state);
        json.field("message", field.message);
        json.close('}');
    }
    json.close(']');
}

void write_row(json_text& json, const row_schedule& schedule, const projection_inputs& inputs)
{
    const int study_years = schedule.study_years;
    json.open('{');
    json.field("study_years", study_years);
    json.field("payment_years", schedule.years - study_years);
    json.field("years", schedule.years);
    json.field("outcome", outcome_name(outcome_of(schedule)));
    json.field("graduation_debt", text_of(amount_text(balance_at(schedule, study_years - 1))));
    json.field("last_balance", text_of(amount_text(balance_at(schedule, schedule.years - 1))));
    if (schedule.years > study_years) {
        json.field(
            "first_interest",
            text_of(amount_text(year_interest(schedule, study_years, inputs.loan_amount, inputs.payment_amount))));
    }
    json.close('}');
}

void write_schedule(json_text& json, const row_schedule& schedule, const projection_inputs& inputs)
{
    json.key("schedule");
    json.open('{');
    json.field("study_years", schedule.study_years);
    json.field("outcome", outcome_name(outcome_of(schedule)));
    json.key("years");
    json.open('[');
    for (int year = 0; year < schedule.years; ++year) {
        json.open('[');
        for (const std::string& field : year_fields(schedule, year, inputs)) json.string_value(field);
        json.close(']');
    }
    json.close(']');
    const schedule_totals totals = total_schedule(schedule, inputs.loan_amount, inputs.payment_amount);
    const double last = balance_at(schedule, schedule.years - 1);
    json.field("borrowed", text_of(amount_text(totals.borrowed)));
    json.field("paid", text_of(amount_text(totals.paid)));
    json.field("interest", text_of(amount_text(totals.interest)));
    json.field("last_balance", text_of(amount_text(last)));
    // The part of the last payment beyond what was owed.
    json.field("overpaid", text_of(amount_text(last < 0 ? -last : 0.0)));
    json.close('}');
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

}  // namespace

result_content compute_result(const field_readings& read, int chosen_study_years)
{
    result_content result;
    json_text json;
    json.open('{');
    write_fields(json, read);
    json.key("ready");
    json.boolean_value(read.inputs.has_value());
    if (read.inputs) {
        const projection_inputs& inputs = *read.inputs;
        json.field("table", table_text(project_table(inputs.rate, inputs.loan_amount, inputs.payment_amount)));
        json.field("loan", text_of(amount_text(inputs.loan_amount)));
        json.field("payment", text_of(amount_text(inputs.payment_amount)));
        const int wanted = chosen_study_years >= first_study_years && chosen_study_years <= last_study_years
                               ? chosen_study_years
                               : first_study_years;
        row_schedule chosen{};
        json.key("rows");
        json.open('[');
        for_each_schedule(inputs, [&](const row_schedule& schedule) {
            write_row(json, schedule, inputs);
            for (int year = 0; year < schedule.years; ++year) result.balances.push_back(balance_at(schedule, year));
            if (schedule.study_years == wanted) chosen = schedule;
        });
        json.close(']');
        write_schedule(json, chosen, inputs);
    }
    json.close('}');
    result.text = std::move(json.text);
    return result;
}

std::string schedules_csv(const field_readings& read)
{
    std::string csv;
    if (!read.inputs) return csv;
    const projection_inputs& inputs = *read.inputs;
    append_csv_line(csv, {"Study years", "Year", "Balance", "Loan", "Payment", "Interest"});
    for_each_schedule(inputs, [&](const row_schedule& schedule) {
        const std::string study_years_text = std::to_string(schedule.study_years);
        for (int year = 0; year < schedule.years; ++year) {
            const std::array<std::string, 5> f = year_fields(schedule, year, inputs);
            append_csv_line(csv, {study_years_text, f[0], f[1], f[2], f[3], f[4]});
        }
    });
    return csv;
}

}  // namespace loan::page
