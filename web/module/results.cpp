// The result's JSON and the CSVs share the loop over the study lengths, the
// rows' figures and the text of a schedule year; the JSON's fields are named
// as the page reads them.
#include "results.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "amount_text.hpp"
#include "exact_sum.hpp"
#include "json_writer.hpp"
#include "payment_solver.hpp"
#include "projection.hpp"
#include "projection_table.hpp"
#include "scenario_comparison.hpp"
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

// A whole number as text: always through the long overload, which the
// JSON writer uses too, so that the module holds one.
std::string whole(long n) { return std::to_string(n); }

// The amount texts of a double and of an exact sum, kept.
std::string text(double value) { return std::string(amount_text(value).view()); }
std::string text(const exact_sum& value) { return std::string(amount_text(value).view()); }

// An amount, a double's or an exact sum's, as the table writes it, into the
// JSON; written from its fixed storage, no string kept.
void amount_field(json_text& json, std::string_view name, double value) { json.field(name, amount_text(value).view()); }
void amount_field(json_text& json, std::string_view name, const exact_sum& value)
{
    json.field(name, amount_text(value).view());
}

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
    std::string lines(table_heading);
    lines += '\n';
    lines += table_rule;
    for (const projection_row& row : rows) {
        lines += '\n';
        lines += row_text(row).view();
    }
    return lines;
}

// One year of a schedule as the page and its CSV show it: the year, the
// balance at its end, the loan in a study year, the payment in a repayment
// year, and the year's interest.
std::array<std::string, 5> year_fields(const row_schedule& schedule, int year, const projection_inputs& inputs)
{
    const bool study = year < schedule.study_years;
    return {whole(year + 1), text(balance_at(schedule, year)), study ? text(inputs.loan_amount) : std::string(),
            study ? std::string() : text(inputs.payment_amount),
            text(year_interest(schedule, year, inputs.loan_amount, inputs.payment_amount))};
}

// What a scenario's rows come to: each row's outcome, its figures (the
// table's row and its schedule's totals) and the payment that repays it
// within the years asked.
struct scenario_results {
    std::array<outcome, table_rows> outcomes;
    scenario_figures figures;
    payments_within needed;
};

scenario_results results_of(const projection_inputs& inputs)
{
    scenario_results results{{},
                             figures_of_rows(inputs.rate, inputs.loan_amount, inputs.payment_amount),
                             payments_to_repay_within(inputs.rate, inputs.loan_amount, inputs.within_years)};
    std::size_t row = 0;
    for_each_schedule(inputs, [&](const row_schedule& schedule) { results.outcomes[row++] = outcome_of(schedule); });
    return results;
}

std::string_view needed_name(const payment_within& needed)
{
    return needed_payment_names[static_cast<std::size_t>(needed.outcome)];
}

// The text of a payment found by the solver, for the page to show and to put
// in the payment field, where it must read back as the same double. Below
// 2^46 the payment is the double nearest a whole number of cents, less than
// a cent from it, and the text is those cents: read back, the same double.
// From 2^46 on doubles lie more than a cent apart, so the exact value rounded
// to cents is within half a cent of the payment, less than half the gap to
// either neighbour; from 10^19 on the text keeps 19 or 20 significant digits,
// within 10^-18 of the value relatively, far inside half a gap (2^-54).
std::string payment_text(double payment)
{
    std::string written = text(payment);
#ifndef NDEBUG
    const field_readings read_back = read_fields({"0", "0", written, "1"});
    assert(read_back.inputs && read_back.inputs->payment_amount == payment);
#endif
    return written;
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

void write_needed(json_text& json, const payment_within& needed)
{
    json.key("needed");
    json.open('{');
    json.field("outcome", needed_name(needed));
    if (needed.outcome == payment_outcome::payment) {
        json.field("payment", payment_text(needed.payment));
        json.field("payment_years", needed.payment_years);
    }
    json.close('}');
}

// A row against the pinned scenario's row: the differences, this row less
// that one, and that row's outcome and years, which the page needs to say a
// difference at the cap in words.
void write_change(json_text& json, const scenario_results& now, const scenario_results& pinned, std::size_t row)
{
    const row_difference difference = difference_of(now.figures[row], pinned.figures[row]);
    json.key("change");
    json.open('{');
    json.field("payment_years", difference.payment_years);
    json.field("pinned_outcome", outcome_name(pinned.outcomes[row]));
    json.field("pinned_payment_years", pinned.figures[row].payment_years);
    amount_field(json, "paid", difference.paid);
    amount_field(json, "interest", difference.interest);
    const payment_within& needed = now.needed[row];
    const payment_within& pinned_needed = pinned.needed[row];
    if (needed.outcome == payment_outcome::payment && pinned_needed.outcome == payment_outcome::payment) {
        exact_sum change;
        add(change, needed.payment);
        subtract(change, pinned_needed.payment);
        amount_field(json, "needed", change);
    }
    json.close('}');
}

void write_row(json_text& json, const row_schedule& schedule, const projection_inputs& inputs,
               const scenario_results& now, const scenario_results* pinned, std::size_t row)
{
    const int study_years = schedule.study_years;
    const schedule_totals& totals = now.figures[row].totals;
    json.open('{');
    json.field("study_years", study_years);
    json.field("payment_years", schedule.years - study_years);
    json.field("years", schedule.years);
    json.field("outcome", outcome_name(now.outcomes[row]));
    amount_field(json, "graduation_debt", balance_at(schedule, study_years - 1));
    amount_field(json, "last_balance", balance_at(schedule, schedule.years - 1));
    if (schedule.years > study_years) {
        amount_field(json, "first_interest",
                     year_interest(schedule, study_years, inputs.loan_amount, inputs.payment_amount));
    }
    amount_field(json, "borrowed", totals.borrowed);
    amount_field(json, "paid", totals.paid);
    amount_field(json, "interest", totals.interest);
    write_needed(json, now.needed[row]);
    if (pinned) write_change(json, now, *pinned, row);
    json.close('}');
}

// The first study year and the first repayment year of a schedule in
// figures, for the page to tell the model with them: the year's interest and
// the balance after it, and in the repayment year the balance with the
// interest before the payment.
void write_model(json_text& json, const row_schedule& schedule, const projection_inputs& inputs)
{
    const int n = schedule.study_years;
    json.key("model");
    json.open('{');
    json.field("study_years", n);
    amount_field(json, "interest", year_interest(schedule, 0, inputs.loan_amount, inputs.payment_amount));
    amount_field(json, "balance", balance_at(schedule, 0));
    amount_field(json, "graduation_debt", balance_at(schedule, n - 1));
    if (schedule.years > n) {
        const double balance = balance_at(schedule, n);
        json.key("repayment");
        json.open('{');
        amount_field(json, "interest", year_interest(schedule, n, inputs.loan_amount, inputs.payment_amount));
        amount_field(json, "with_interest", schedule.by_year[static_cast<std::size_t>(n)].with_interest);
        amount_field(json, "balance", balance);
        amount_field(json, "overpaid", balance < 0 ? -balance : 0.0);
        json.close('}');
    }
    json.close('}');
}

// The inputs as the page names them: the rate as typed, the amounts as the
// table writes them, and whether an amount is below zero.
void write_inputs(json_text& json, const projection_inputs& inputs)
{
    json.field("rate", inputs.rate_text);
    amount_field(json, "loan", inputs.loan_amount);
    amount_field(json, "payment", inputs.payment_amount);
    json.field("within", inputs.within_years);
    json.key("loan_negative");
    json.boolean_value(inputs.loan_amount < 0);
    json.key("payment_negative");
    json.boolean_value(inputs.payment_amount < 0);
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
    amount_field(json, "borrowed", totals.borrowed);
    amount_field(json, "paid", totals.paid);
    amount_field(json, "interest", totals.interest);
    amount_field(json, "last_balance", last);
    // The part of the last payment beyond what was owed.
    amount_field(json, "overpaid", last < 0 ? -last : 0.0);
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

result_content compute_result(const field_readings& read, const field_readings* pinned, int chosen_study_years)
{
    result_content result;
    json_text json;
    json.open('{');
    write_fields(json, read);
    std::optional<scenario_results> pinned_results;
    if (pinned) {
        json.key("pinned");
        json.open('{');
        json.key("ready");
        json.boolean_value(pinned->inputs.has_value());
        if (pinned->inputs) {
            write_inputs(json, *pinned->inputs);
            pinned_results = results_of(*pinned->inputs);
        }
        json.close('}');
    }
    json.key("ready");
    json.boolean_value(read.inputs.has_value());
    if (read.inputs) {
        const projection_inputs& inputs = *read.inputs;
        json.field("table", table_text(project_table(inputs.rate, inputs.loan_amount, inputs.payment_amount)));
        write_inputs(json, inputs);
        const int wanted = chosen_study_years >= first_study_years && chosen_study_years <= last_study_years
                               ? chosen_study_years
                               : first_study_years;
        const scenario_results now = results_of(inputs);
        row_schedule chosen{};
        std::size_t row = 0;
        json.key("rows");
        json.open('[');
        for_each_schedule(inputs, [&](const row_schedule& schedule) {
            write_row(json, schedule, inputs, now, pinned_results ? &*pinned_results : nullptr, row++);
            for (int year = 0; year < schedule.years; ++year) result.balances.push_back(balance_at(schedule, year));
            if (schedule.study_years == wanted) chosen = schedule;
        });
        json.close(']');
        write_schedule(json, chosen, inputs);
        write_model(json, chosen, inputs);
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
        const std::string study_years_text = whole(schedule.study_years);
        for (int year = 0; year < schedule.years; ++year) {
            const std::array<std::string, 5> f = year_fields(schedule, year, inputs);
            append_csv_line(csv, {study_years_text, f[0], f[1], f[2], f[3], f[4]});
        }
    });
    return csv;
}

std::string results_csv(const field_readings& read)
{
    std::string csv;
    if (!read.inputs) return csv;
    const projection_inputs& inputs = *read.inputs;
    const scenario_results results = results_of(inputs);
    append_csv_line(csv, {"Interest rate (%)", "Loan", "Payment", "Study years", "Graduation debt", "Payment years",
                          "Outcome", "Total borrowed", "Total paid", "Total interest", "Repaid within (years)",
                          "Payment needed", "Payment years with it"});
    // A line's fields one by one, amounts from their fixed storage.
    const auto put = [&csv](std::string_view field, bool last = false) {
        append_csv_field(csv, field);
        csv += last ? "\r\n" : ",";
    };
    for (std::size_t row = 0; row < table_rows; ++row) {
        const row_figures& figures = results.figures[row];
        const payment_within& needed = results.needed[row];
        const bool found = needed.outcome == payment_outcome::payment;
        put(inputs.rate_text);
        put(amount_text(inputs.loan_amount).view());
        put(amount_text(inputs.payment_amount).view());
        put(whole(figures.study_years));
        put(amount_text(figures.graduation_debt).view());
        put(whole(figures.payment_years));
        put(outcome_name(results.outcomes[row]));
        put(amount_text(figures.totals.borrowed).view());
        put(amount_text(figures.totals.paid).view());
        put(amount_text(figures.totals.interest).view());
        put(whole(inputs.within_years));
        put(found ? payment_text(needed.payment) : std::string(needed_name(needed)));
        put(found ? whole(needed.payment_years) : std::string(), true);
    }
    return csv;
}

}  // namespace loan::page
