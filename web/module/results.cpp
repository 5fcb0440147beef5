// A result is made from each scenario's rows, computed once: every row's
// schedule, its figures, its outcome and the payment that repays it. The
// JSON's rows, the comparison and the CSVs all read them through the results
// columns, so a column is written the same way everywhere; the JSON's fields
// are named as the page reads them.
#include "results.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>

#include "amount_text.hpp"
#include "csv_writer.hpp"
#include "json_writer.hpp"
#include "projection.hpp"
#include "projection_table.hpp"
#include "schedule_figures.hpp"

namespace loan::page {

namespace {

// A whole number as text: always through the long overload, which the JSON
// writer uses too, so that the module holds one.
std::string whole_text(long n) { return std::to_string(n); }

std::string text_of(double value) { return std::string(amount_text(value).view()); }
std::string text_of(const exact_sum& value) { return std::string(amount_text(value).view()); }

exact_sum exact_of(double value)
{
    exact_sum sum;
    add(sum, value);
    return sum;
}

// An amount, a double's or an exact sum's, as the table writes it, into the
// JSON; written from its fixed storage, no string kept.
void amount_field(json_text& json, std::string_view name, double value) { json.field(name, amount_text(value).view()); }
void amount_field(json_text& json, std::string_view name, const exact_sum& value)
{
    json.field(name, amount_text(value).view());
}

std::string_view outcome_name(outcome of) { return outcome_names[static_cast<std::size_t>(of)]; }

std::string_view needed_name(const payment_within& needed)
{
    return needed_payment_names[static_cast<std::size_t>(needed.outcome)];
}

bool found(const payment_within& needed) { return needed.outcome == payment_outcome::payment; }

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
    std::string written = text_of(payment);
#ifndef NDEBUG
    field_texts texts{};
    for (std::size_t i = 0; i < field_count; ++i) texts[i] = page_fields[i].example_text;
    texts[field_index("payment")] = written;
    const field_readings read_back = read_fields(texts);
    assert(read_back.inputs && read_back.inputs->payment_amount == payment);
#endif
    return written;
}

// A field's value as the results name it back.
std::string field_text(const field_reading& field, const field_definition& definition)
{
    switch (definition.display) {
    case field_display::amount:
        return text_of(field.value);
    case field_display::whole:
        return whole_text(static_cast<long>(field.value));
    case field_display::as_typed:
        break;
    }
    return std::string(field.token);
}


// The columns in the CSV's order; the page shows those on_page, in the same
// order.
const std::array results_column_list = {
    results_column{.key = "study_years",
                   .csv_header = "Study years",
                   .on_page = false,
                   .kind = column_kind::text,
                   .text = [](const row_results& r) { return whole_text(r.figures.study_years); }},
    results_column{.key = "graduation_debt",
                   .csv_header = "Graduation debt",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return exact_of(r.figures.graduation_debt); }},
    results_column{.key = "payment_years", .csv_header = "Payment years", .on_page = true, .kind = column_kind::periods},
    results_column{.key = "outcome",
                   .csv_header = "Outcome",
                   .on_page = false,
                   .kind = column_kind::text,
                   .text = [](const row_results& r) { return std::string(outcome_name(r.end)); }},
    results_column{.key = "total_borrowed",
                   .csv_header = "Total borrowed",
                   .on_page = false,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.totals.borrowed; }},
    results_column{.key = "total_paid",
                   .csv_header = "Total paid",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.totals.paid; }},
    results_column{.key = "total_interest",
                   .csv_header = "Total interest",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.totals.interest; }},
    results_column{
        .key = "payment_needed", .csv_header = "Payment needed", .on_page = true, .kind = column_kind::payment},
    results_column{.key = "payment_needed_years",
                   .csv_header = "Payment years with it",
                   .on_page = false,
                   .kind = column_kind::text,
                   .text = [](const row_results& r) {
                       return found(r.needed) ? whole_text(r.needed.payment_years) : std::string();
                   }},
};

}  // namespace

const std::span<const results_column> results_columns = results_column_list;

namespace {

// A cell's text: the CSV's field, and the page's cell and data-value.
std::string cell_text(const results_column& column, const row_results& row)
{
    switch (column.kind) {
    case column_kind::amount:
        return text_of(column.amount(row));
    case column_kind::periods:
        return whole_text(row.figures.payment_years);
    case column_kind::payment:
        return found(row.needed) ? payment_text(row.needed.payment) : std::string(needed_name(row.needed));
    case column_kind::text:
        break;
    }
    return column.text(row);
}

// A cell's change from the pinned row's, this row's less that one's, where
// the column is compared: the exact difference of amounts or payments, the
// difference of counts.
std::optional<std::string> change_text(const results_column& column, const row_results& now, const row_results& pinned)
{
    switch (column.kind) {
    case column_kind::amount: {
        exact_sum difference = column.amount(now);
        subtract(difference, column.amount(pinned));
        return text_of(difference);
    }
    case column_kind::periods:
        return whole_text(now.figures.payment_years - pinned.figures.payment_years);
    case column_kind::payment: {
        if (!found(now.needed) || !found(pinned.needed)) return std::nullopt;
        exact_sum difference = exact_of(now.needed.payment);
        subtract(difference, pinned.needed.payment);
        return text_of(difference);
    }
    case column_kind::text:
        break;
    }
    return std::nullopt;
}

}  // namespace

// The schedule's columns, year by year: the year, the balance at its end, the
// loan in a study year, the payment in a repayment year, and the year's
// interest.
namespace {

const std::array schedule_column_list = {
    schedule_column{.key = "year",
                    .csv_header = "Year",
                    .text = [](const row_schedule&, int year, const projection_inputs&) { return whole_text(year + 1); }},
    schedule_column{.key = "balance",
                    .csv_header = "Balance",
                    .text = [](const row_schedule& schedule, int year, const projection_inputs&) {
                        return text_of(balance_at(schedule, year));
                    }},
    schedule_column{.key = "loan",
                    .csv_header = "Loan",
                    .text = [](const row_schedule& schedule, int year, const projection_inputs& inputs) {
                        return year < schedule.study_years ? text_of(inputs.loan_amount) : std::string();
                    }},
    schedule_column{.key = "payment",
                    .csv_header = "Payment",
                    .text = [](const row_schedule& schedule, int year, const projection_inputs& inputs) {
                        return year < schedule.study_years ? std::string() : text_of(inputs.payment_amount);
                    }},
    schedule_column{.key = "interest",
                    .csv_header = "Interest",
                    .text = [](const row_schedule& schedule, int year, const projection_inputs& inputs) {
                        return text_of(year_interest(schedule, year, inputs.loan_amount, inputs.payment_amount));
                    }},
};

}  // namespace

const std::span<const schedule_column> schedule_columns = schedule_column_list;

namespace {

// A scenario's rows, each schedule computed once; the schedules in memory of
// their own, since a row's holds every year up to the cap.
struct scenario {
    const field_readings* read;
    projection_inputs inputs;
    std::vector<row_schedule> schedules;
    std::array<row_results, table_rows> rows;
};

scenario scenario_of(const field_readings& read)
{
    assert(read.inputs);
    const projection_inputs& inputs = *read.inputs;
    scenario s{&read, inputs, {}, {}};
    s.schedules.reserve(table_rows);
    const payments_within needed =
        payments_to_repay_within(inputs.rate, inputs.loan_amount, inputs.within_years);
    for (std::size_t row = 0; row < table_rows; ++row) {
        const int study_years = first_study_years + static_cast<int>(row);
        const row_schedule& schedule = s.schedules.emplace_back(
            project_schedule(inputs.rate, inputs.loan_amount, inputs.payment_amount, study_years));
        s.rows[row] = {&read, figures_of(schedule, inputs.loan_amount, inputs.payment_amount), outcome_of(schedule),
                       needed[row]};
    }
    return s;
}

// The table as the console writes it after the amounts prompt, without the
// line end that closes the prompt's line, lines joined by LF. Its rows are
// the schedules': the same bits as the console's table.
std::string table_text(const scenario& s)
{
    std::string lines(table_heading);
    lines += '\n';
    lines += table_rule;
    for (const row_results& row : s.rows) {
        lines += '\n';
        lines += row_text({row.figures.study_years, row.figures.graduation_debt, row.figures.payment_years}).view();
    }
    return lines;
}

void write_fields(json_text& json, const field_readings& read)
{
    json.key("fields");
    json.open('{');
    for (std::size_t i = 0; i < field_count; ++i) {
        json.key(page_fields[i].key);
        json.open('{');
        json.field("state", field_state_names[static_cast<std::size_t>(read[i].state)]);
        json.field("message", read[i].message);
        json.close('}');
    }
    json.close('}');
}

// The inputs as the page names them: each field's value as the results name
// it back, and whether an amount is below zero.
void write_inputs(json_text& json, const field_readings& read)
{
    json.key("inputs");
    json.open('{');
    for (std::size_t i = 0; i < field_count; ++i) json.field(page_fields[i].key, field_text(read[i], page_fields[i]));
    json.close('}');
    json.key("loan_negative");
    json.boolean_value(read.inputs->loan_amount < 0);
    json.key("payment_negative");
    json.boolean_value(read.inputs->payment_amount < 0);
}

void write_needed(json_text& json, const payment_within& needed)
{
    json.key("needed");
    json.open('{');
    json.field("outcome", needed_name(needed));
    if (found(needed)) {
        json.field("payment", payment_text(needed.payment));
        json.field("payment_years", needed.payment_years);
    }
    json.close('}');
}

// A row against the pinned scenario's row: each compared cell's change, and
// that row's outcome and years, which the page needs to say a change at the
// cap in words.
void write_change(json_text& json, const row_results& now, const row_results& pinned)
{
    json.key("change");
    json.open('{');
    json.key("cells");
    json.open('{');
    for (const results_column& column : results_columns) {
        if (!column.on_page) continue;
        if (const std::optional<std::string> change = change_text(column, now, pinned)) json.field(column.key, *change);
    }
    json.close('}');
    json.field("pinned_outcome", outcome_name(pinned.end));
    json.field("pinned_payment_years", pinned.figures.payment_years);
    json.close('}');
}

void write_row(json_text& json, const scenario& now, const scenario* pinned, std::size_t index)
{
    const row_results& row = now.rows[index];
    const row_schedule& schedule = now.schedules[index];
    const int study_years = schedule.study_years;
    json.open('{');
    json.field("study_years", study_years);
    json.field("payment_years", row.figures.payment_years);
    json.field("years", schedule.years);
    json.field("outcome", outcome_name(row.end));
    amount_field(json, "last_balance", balance_at(schedule, schedule.years - 1));
    if (schedule.years > study_years) {
        amount_field(json, "first_interest", year_interest(schedule, study_years, now.inputs.loan_amount,
                                                           now.inputs.payment_amount));
    }
    json.key("cells");
    json.open('{');
    for (const results_column& column : results_columns) {
        if (column.on_page) json.field(column.key, cell_text(column, row));
    }
    json.close('}');
    write_needed(json, row.needed);
    if (pinned) write_change(json, row, pinned->rows[index]);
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

void write_schedule(json_text& json, const row_schedule& schedule, const row_results& row,
                    const projection_inputs& inputs)
{
    json.key("schedule");
    json.open('{');
    json.field("study_years", schedule.study_years);
    json.field("outcome", outcome_name(row.end));
    json.key("rows");
    json.open('[');
    for (int year = 0; year < schedule.years; ++year) {
        json.open('{');
        for (const schedule_column& column : schedule_columns) json.field(column.key, column.text(schedule, year, inputs));
        json.close('}');
    }
    json.close(']');
    const schedule_totals& totals = row.figures.totals;
    const double last = balance_at(schedule, schedule.years - 1);
    json.key("totals");
    json.open('{');
    amount_field(json, "borrowed", totals.borrowed);
    amount_field(json, "paid", totals.paid);
    amount_field(json, "interest", totals.interest);
    amount_field(json, "last_balance", last);
    // The part of the last payment beyond what was owed.
    amount_field(json, "overpaid", last < 0 ? -last : 0.0);
    json.close('}');
    json.close('}');
}

// The results CSV's columns in order: the fields placed at the start, then
// each results column after the fields placed before it. `field(i)` and
// `column(c)` put each.
template <typename put_field, typename put_column>
void for_each_results_csv_column(put_field&& field, put_column&& column)
{
    const auto fields_before = [&field](std::string_view key) {
        for (std::size_t i = 0; i < field_count; ++i) {
            if (page_fields[i].csv_before == key) field(i);
        }
    };
    fields_before("");
    for (const results_column& c : results_columns) {
        fields_before(c.key);
        column(c);
    }
}

}  // namespace

result_content compute_result(const field_readings& read, const field_readings* pinned, int chosen_study_years)
{
    result_content result;
    json_text json;
    json.open('{');
    write_fields(json, read);
    std::optional<scenario> pinned_scenario;
    if (pinned) {
        json.key("pinned");
        json.open('{');
        json.key("ready");
        json.boolean_value(pinned->inputs.has_value());
        if (pinned->inputs) {
            write_inputs(json, *pinned);
            pinned_scenario = scenario_of(*pinned);
        }
        json.close('}');
    }
    json.key("ready");
    json.boolean_value(read.inputs.has_value());
    if (read.inputs) {
        const scenario now = scenario_of(read);
        json.field("table", table_text(now));
        write_inputs(json, read);
        const bool in_range = chosen_study_years >= first_study_years && chosen_study_years <= last_study_years;
        const auto chosen = static_cast<std::size_t>((in_range ? chosen_study_years : first_study_years) -
                                                     first_study_years);
        json.key("rows");
        json.open('[');
        for (std::size_t row = 0; row < table_rows; ++row) {
            write_row(json, now, pinned_scenario ? &*pinned_scenario : nullptr, row);
            const row_schedule& schedule = now.schedules[row];
            for (int year = 0; year < schedule.years; ++year) result.balances.push_back(balance_at(schedule, year));
        }
        json.close(']');
        write_schedule(json, now.schedules[chosen], now.rows[chosen], now.inputs);
        write_model(json, now.schedules[chosen], now.inputs);
    }
    json.close('}');
    result.text = std::move(json.text);
    return result;
}

std::string schedules_csv(const field_readings& read)
{
    csv_text csv;
    if (!read.inputs) return csv.text;
    const projection_inputs& inputs = *read.inputs;
    csv.put("Study years");
    for (const schedule_column& column : schedule_columns) csv.put(column.csv_header);
    csv.end_line();
    for (int study_years = first_study_years; study_years <= last_study_years; ++study_years) {
        const row_schedule schedule =
            project_schedule(inputs.rate, inputs.loan_amount, inputs.payment_amount, study_years);
        const std::string study_years_text = whole_text(study_years);
        for (int year = 0; year < schedule.years; ++year) {
            csv.put(study_years_text);
            for (const schedule_column& column : schedule_columns) csv.put(column.text(schedule, year, inputs));
            csv.end_line();
        }
    }
    return csv.text;
}

std::string results_csv(const field_readings& read)
{
    csv_text csv;
    if (!read.inputs) return csv.text;
    const scenario s = scenario_of(read);
    for_each_results_csv_column([&](std::size_t field) { csv.put(page_fields[field].csv_header); },
                                [&](const results_column& column) { csv.put(column.csv_header); });
    csv.end_line();
    for (const row_results& row : s.rows) {
        for_each_results_csv_column([&](std::size_t field) { csv.put(field_text(read[field], page_fields[field])); },
                                    [&](const results_column& column) { csv.put(cell_text(column, row)); });
        csv.end_line();
    }
    return csv.text;
}

}  // namespace loan::page
