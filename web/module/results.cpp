// A result is made from each scenario's rows, computed once: every row's
// course, its figures and the payment that repays it. The JSON's rows, the
// comparison and the CSVs all read them through the results columns, and
// the schedules through the schedule columns, so a column is written the
// same way everywhere; the JSON's fields are named as the page reads them.
#include "results.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <optional>

#include "amount_text.hpp"
#include "csv_writer.hpp"
#include "json_writer.hpp"
#include "projection.hpp"
#include "projection_table.hpp"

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

std::string_view outcome_name(plan_outcome of) { return outcome_names[static_cast<std::size_t>(of)]; }

std::string_view needed_name(const payment_within& needed)
{
    return needed_payment_names[static_cast<std::size_t>(needed.outcome)];
}

bool found(const payment_within& needed) { return needed.outcome == payment_outcome::payment; }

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
                   .text = [](const row_results& r) { return whole_text(r.row.study_years); }},
    results_column{.key = "graduation_debt",
                   .csv_header = "Graduation debt",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return exact_of(r.row.graduation_debt); }},
    results_column{
        .key = "payment_years", .csv_header = "Repayment periods", .on_page = true, .kind = column_kind::periods},
    results_column{.key = "outcome",
                   .csv_header = "Outcome",
                   .on_page = false,
                   .kind = column_kind::text,
                   .text = [](const row_results& r) { return std::string(outcome_name(r.row.outcome)); }},
    results_column{.key = "total_borrowed",
                   .csv_header = "Total borrowed",
                   .on_page = false,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.borrowed; }},
    results_column{.key = "total_paid",
                   .csv_header = "Total paid",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.paid; }},
    results_column{.key = "total_interest",
                   .csv_header = "Total interest",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.interest; }},
    results_column{.key = "still_owed",
                   .csv_header = "Still owed",
                   .on_page = true,
                   .kind = column_kind::amount,
                   .amount = [](const row_results& r) { return r.figures.still_owed; }},
    results_column{
        .key = "payment_needed", .csv_header = "Payment needed", .on_page = true, .kind = column_kind::payment},
    results_column{
        .key = "payment_needed_periods",
        .csv_header = "Repayment periods with it",
        .on_page = false,
        .kind = column_kind::text,
        .text = [](const row_results& r) { return found(r.needed) ? whole_text(r.needed.periods) : std::string(); }},
};

}  // namespace

const std::span<const results_column> results_columns = results_column_list;

namespace {

// The columns of a schedule's line: its number, its balance at its end, its
// loan, its payments and its interest; a loan outside study and a payment
// where none falls are left empty.
const std::array schedule_column_list = {
    schedule_column{
        .key = "year", .csv_header = "Year", .text = [](const schedule_line& line) { return whole_text(line.number); }},
    schedule_column{.key = "balance",
                    .csv_header = "Balance",
                    .text = [](const schedule_line& line) { return text_of(line.balance); }},
    schedule_column{
        .key = "loan",
        .csv_header = "Loan",
        .text = [](const schedule_line& line) { return line.study ? text_of(line.figures.loan) : std::string(); },
        .summed = true},
    schedule_column{
        .key = "payment",
        .csv_header = "Payment",
        .text = [](const schedule_line& line) { return line.paid ? text_of(line.figures.payment) : std::string(); },
        .summed = true},
    schedule_column{.key = "interest",
                    .csv_header = "Interest",
                    .text = [](const schedule_line& line) { return text_of(line.figures.interest); },
                    .summed = true},
};

// The exact totals of a schedule's lines, as a line of its own whose
// figures are the sums: a loan or a payment shows where any line had one.
struct line_totals {
    schedule_line sums{0, 0.0, false, false, {}};

    void add_line(const schedule_line& line)
    {
        sums.study = sums.study || line.study;
        sums.paid = sums.paid || line.paid;
        add(sums.figures.loan, line.figures.loan);
        add(sums.figures.payment, line.figures.payment);
        add(sums.figures.interest, line.figures.interest);
    }

    // A column's total, or nothing for a column not summed.
    std::string text(const schedule_column& column) const { return column.summed ? column.text(sums) : std::string(); }
};

}  // namespace

const std::span<const schedule_column> schedule_columns = schedule_column_list;

namespace {

// A cell's text: the CSV's field, and the page's cell and data-value.
std::string cell_text(const results_column& column, const row_results& row)
{
    switch (column.kind) {
    case column_kind::amount:
        return text_of(column.amount(row));
    case column_kind::periods:
        return whole_text(row.row.periods);
    case column_kind::payment:
        return found(row.needed) ? payment_text(row.needed.payment) : std::string(needed_name(row.needed));
    case column_kind::text:
        break;
    }
    return column.text(row);
}

// The periods of a row in the finer of two plans' periods: months where
// either plan pays monthly, else years.
int periods_in(const row_results& row, int per_year) { return row.row.periods * (per_year / row.plan.per_year); }

int finer_per_year(const row_results& a, const row_results& b) { return std::max(a.plan.per_year, b.plan.per_year); }

// A cell's change from the pinned row's, this row's less that one's, where
// the column is compared: the exact difference of amounts, the difference
// of the repayment times in the finer plan's periods, the exact difference
// of the payments needed where both plans pay as often.
std::optional<std::string> change_text(const results_column& column, const row_results& now, const row_results& pinned)
{
    switch (column.kind) {
    case column_kind::amount: {
        exact_sum difference = column.amount(now);
        subtract(difference, column.amount(pinned));
        return text_of(difference);
    }
    case column_kind::periods: {
        const int per_year = finer_per_year(now, pinned);
        return whole_text(periods_in(now, per_year) - periods_in(pinned, per_year));
    }
    case column_kind::payment: {
        if (!found(now.needed) || !found(pinned.needed) || now.plan.per_year != pinned.plan.per_year) {
            return std::nullopt;
        }
        exact_sum difference = exact_of(now.needed.payment);
        subtract(difference, pinned.needed.payment);
        return text_of(difference);
    }
    case column_kind::text:
        break;
    }
    return std::nullopt;
}

// A scenario's rows, each computed once, in memory of their own.
struct scenario {
    projection_inputs inputs;
    std::vector<row_results> rows;
};

const row_results* row_for(const scenario& s, int study_years)
{
    const auto found = std::find_if(s.rows.begin(), s.rows.end(),
                                    [study_years](const row_results& r) { return r.row.study_years == study_years; });
    return found == s.rows.end() ? nullptr : &*found;
}

// Whether two scenarios need the same payments: those depend on all but the
// payment and the rows shown.
bool same_payments_needed(const projection_inputs& a, const projection_inputs& b)
{
    return a.rate == b.rate && std::signbit(a.rate) == std::signbit(b.rate) && a.loan_amount == b.loan_amount &&
           std::signbit(a.loan_amount) == std::signbit(b.loan_amount) && a.within_years == b.within_years &&
           a.plan.per_year == b.plan.per_year && a.plan.interest_from == b.plan.interest_from &&
           a.plan.grace == b.plan.grace;
}

// Whether a scenario's rows come with the payments that repay them, which
// take most of a result's time.
enum class payments { needed, left_out };

// The rows of the fields; `known` is another scenario whose payments needed
// serve these where they are the same.
scenario scenario_of(const field_readings& read, payments wanted = payments::needed, const scenario* known = nullptr)
{
    assert(read.inputs);
    const projection_inputs& inputs = *read.inputs;
    scenario s{inputs, {}};
    s.rows.reserve(static_cast<std::size_t>(last_study_years) + 1 - static_cast<std::size_t>(inputs.first_study_years));
    const bool reuse = known && same_payments_needed(inputs, known->inputs);
    for (int study_years = inputs.first_study_years; study_years <= last_study_years; ++study_years) {
        row_results& r = s.rows.emplace_back();
        r.read = &read;
        r.plan = inputs.plan;
        r.row = plan_row_of(inputs.rate, inputs.loan_amount, inputs.payment_amount, inputs.plan, study_years);
        r.figures = figures_of(r.row, inputs.loan_amount);
        if (wanted == payments::left_out) continue;
        const row_results* same = reuse ? row_for(*known, study_years) : nullptr;
        r.needed =
            same ? same->needed
                 : plan_payment_to_repay_within(inputs.rate, inputs.plan, r.row.repayment_start, inputs.within_years);
    }
    return s;
}

// The console's table, as the console writes it after the amounts prompt,
// without the line end that closes the prompt's line, lines joined by LF:
// for one payment a year, interest from the first loan and no grace,
// whatever the plan.
std::string table_text(const projection_inputs& inputs)
{
    std::string lines(table_heading);
    lines += '\n';
    lines += table_rule;
    for (const projection_row& row : project_table(inputs.rate, inputs.loan_amount, inputs.payment_amount)) {
        lines += '\n';
        lines += row_text(row).view();
    }
    return lines;
}

bool console_plan(const payment_plan& plan)
{
    return plan.per_year == 1 && plan.interest_from == interest_start::loan && plan.grace == 0;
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
        // The plain text of a number as the scanner read it, and its form
        // for the address; a choice as it is.
        if (read[i].state == field_state::number) {
            const bool choice = page_fields[i].kind == field_kind::choice;
            if (!choice) json.field("read", read[i].token);
            json.field("link", choice ? read[i].token : link_form(read[i].token));
        }
        json.close('}');
    }
    json.close('}');
}

// The inputs as the page names them: each field's value as the results name
// it back, whether an amount is below zero, and whether the plan is the
// console's.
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
    json.key("console_plan");
    json.boolean_value(console_plan(read.inputs->plan));
}

void write_needed(json_text& json, const payment_within& needed)
{
    json.key("needed");
    json.open('{');
    json.field("outcome", needed_name(needed));
    if (found(needed)) {
        json.field("payment", payment_text(needed.payment));
        json.field("periods", needed.periods);
    }
    json.close('}');
}

// A row against the pinned scenario's row of the same study years: each
// compared cell's change, that row's outcome and periods, and the payments
// a year of the repayment time's change, which the page needs to say a
// change in words.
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
    json.field("pinned_outcome", outcome_name(pinned.row.outcome));
    json.field("pinned_periods", pinned.row.periods);
    json.field("pinned_per_year", pinned.plan.per_year);
    json.field("time_per_year", finer_per_year(now, pinned));
    json.close('}');
}

void write_row(json_text& json, const row_results& r, const scenario* pinned)
{
    const plan_row& row = r.row;
    json.open('{');
    json.field("study_years", row.study_years);
    json.field("periods", row.periods);
    json.field("years", row.years);
    json.field("outcome", outcome_name(row.outcome));
    if (row.periods > 0 && std::isfinite(row.repayment_start))
        amount_field(json, "first_interest", r.figures.first_interest);
    // Whether the last payment, only what was owed, was a whole payment all
    // the same (at a rate of 0, say), which the page's words then say.
    if (row.outcome == plan_outcome::repaid) {
        json.key("whole_last_payment");
        json.boolean_value(row.last_payment == r.read->inputs->payment_amount);
    }
    json.key("cells");
    json.open('{');
    for (const results_column& column : results_columns) {
        if (column.on_page) json.field(column.key, cell_text(column, r));
    }
    json.close('}');
    write_needed(json, r.needed);
    if (pinned) {
        if (const row_results* counterpart = row_for(*pinned, row.study_years)) write_change(json, r, *counterpart);
    }
    json.close('}');
}

// The lines of a row's schedule, year by year.
template <typename visit_line>
void for_each_year(const row_results& r, const projection_inputs& inputs, visit_line&& visit)
{
    for (int year = 0; year < r.row.years; ++year) {
        const plan_year& y = year_at(r.row, year);
        visit(
            schedule_line{year + 1, y.balance, y.study, y.payments > 0, year_figures(r.row, year, inputs.loan_amount)});
    }
}

// The lines of a row's schedule, period by period after graduation.
template <typename visit_line>
void for_each_period(const row_results& r, const projection_inputs& inputs, visit_line&& visit)
{
    const std::vector<plan_period> periods =
        plan_periods(inputs.rate, inputs.loan_amount, inputs.payment_amount, inputs.plan, r.row.study_years);
    for (std::size_t i = 0; i < periods.size(); ++i) {
        visit(schedule_line{static_cast<int>(i) + 1, periods[i].balance, false, !periods[i].grace,
                            period_figures(periods, r.row, i)});
    }
}

void write_line(json_text& json, const schedule_line& line)
{
    json.open('{');
    for (const schedule_column& column : schedule_columns) json.field(column.key, column.text(line));
    json.close('}');
}

// The first period that charges interest, the first study year, the grace
// and the first repayment period of a row in figures, for the page to tell
// the model with them.
void write_model(json_text& json, const row_results& r, const projection_inputs& inputs)
{
    const plan_row& row = r.row;
    json.key("model");
    json.open('{');
    json.field("study_years", row.study_years);
    if (const std::optional<interest_step>& step = row.first_step) {
        json.key("first_period");
        json.open('{');
        amount_field(json, "balance", step->before);
        amount_field(json, "interest", interest_of(*step));
        amount_field(json, "with_interest", step->after);
        json.close('}');
    }
    const plan_year_figures first = year_figures(row, 0, inputs.loan_amount);
    amount_field(json, "interest", first.interest);
    amount_field(json, "balance", year_at(row, 0).balance);
    amount_field(json, "graduation_debt", row.graduation_debt);
    if (row.periods > 0) {
        if (inputs.plan.grace > 0) amount_field(json, "repayment_start", row.repayment_start);
        json.key("repayment");
        json.open('{');
        amount_field(json, "interest", interest_of(first_repayment_step(row)));
        amount_field(json, "with_interest", row.first_with_interest);
        amount_field(json, "paid", row.paid_off && row.periods == 1 ? row.last_payment : inputs.payment_amount);
        amount_field(json, "balance", row.first_balance);
        json.close('}');
    }
    json.close('}');
}

void write_schedule(json_text& json, const row_results& r, const projection_inputs& inputs)
{
    json.key("schedule");
    json.open('{');
    json.field("study_years", r.row.study_years);
    json.field("outcome", outcome_name(r.row.outcome));
    json.key("rows");
    json.open('[');
    for_each_year(r, inputs, [&json](const schedule_line& line) { write_line(json, line); });
    json.close(']');
    json.key("totals");
    json.open('{');
    amount_field(json, "borrowed", r.figures.borrowed);
    amount_field(json, "paid", r.figures.paid);
    amount_field(json, "interest", r.figures.interest);
    amount_field(json, "still_owed", r.figures.still_owed);
    if (r.row.outcome == plan_outcome::repaid) amount_field(json, "last_payment", r.row.last_payment);
    json.close('}');
    json.close('}');
}

// The fields a schedule depends on: the loan's and the plan's, not the
// question asked besides.
bool schedule_input(const field_definition& field) { return field.group != "question"; }

// Each such field's CSV column, for every line of a schedule's CSV.
void put_input_fields(csv_text& csv, const field_readings& read)
{
    for (std::size_t i = 0; i < field_count; ++i) {
        if (schedule_input(page_fields[i])) csv.put(field_text(read[i], page_fields[i]));
    }
}

void put_input_headers(csv_text& csv)
{
    for (const field_definition& field : page_fields) {
        if (schedule_input(field)) csv.put(field.csv_header);
    }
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
        write_fields(json, *pinned);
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
        const projection_inputs& inputs = *read.inputs;
        const scenario now = scenario_of(read, payments::needed, pinned_scenario ? &*pinned_scenario : nullptr);
        json.field("table", table_text(inputs));
        write_inputs(json, read);
        const row_results* chosen = row_for(now, chosen_study_years);
        if (!chosen) chosen = &now.rows.front();
        json.key("rows");
        json.open('[');
        for (const row_results& r : now.rows) {
            write_row(json, r, pinned_scenario ? &*pinned_scenario : nullptr);
            for (int year = 0; year < r.row.years; ++year) result.balances.push_back(year_at(r.row, year).balance);
        }
        json.close(']');
        write_schedule(json, *chosen, inputs);
        write_model(json, *chosen, inputs);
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
    const scenario s = scenario_of(read, payments::left_out);
    put_input_headers(csv);
    csv.put("Study years");
    for (const schedule_column& column : schedule_columns) csv.put(column.csv_header);
    csv.end_line();
    for (const row_results& r : s.rows) {
        const std::string study_years = whole_text(r.row.study_years);
        for_each_year(r, inputs, [&](const schedule_line& line) {
            put_input_fields(csv, read);
            csv.put(study_years);
            for (const schedule_column& column : schedule_columns) csv.put(column.text(line));
            csv.end_line();
        });
    }
    return csv.text;
}

std::string periods_csv(const field_readings& read, int study_years)
{
    csv_text csv;
    if (!read.inputs) return csv.text;
    const projection_inputs& inputs = *read.inputs;
    const scenario s = scenario_of(read, payments::left_out);
    const row_results* r = row_for(s, study_years);
    if (!r) return csv.text;
    put_input_headers(csv);
    csv.put("Study years");
    csv.put("Part");
    // The first column numbers study years, then the plan's periods.
    for (const schedule_column& column : schedule_columns) {
        const bool monthly_number = &column == schedule_columns.data() && r->plan.per_year == 12;
        csv.put(monthly_number ? "Year or month" : column.csv_header);
    }
    csv.end_line();
    const auto put_start = [&](std::string_view part) {
        put_input_fields(csv, read);
        csv.put(whole_text(study_years));
        csv.put(part);
    };
    line_totals totals;
    const auto put_line = [&](std::string_view part, const schedule_line& line) {
        put_start(part);
        for (const schedule_column& column : schedule_columns) csv.put(column.text(line));
        csv.end_line();
        totals.add_line(line);
    };
    for_each_year(*r, inputs, [&](const schedule_line& line) {
        if (line.study) put_line("study year", line);
    });
    for_each_period(*r, inputs, [&](const schedule_line& line) { put_line(line.paid ? "repayment" : "grace", line); });
    // Each line is rounded to the cent; the totals are the lines' exact sums.
    put_start("exact total");
    for (const schedule_column& column : schedule_columns) csv.put(totals.text(column));
    csv.end_line();
    return csv.text;
}

std::string periods_json(const field_readings& read, int study_years)
{
    json_text json;
    json.open('{');
    if (read.inputs) {
        const scenario s = scenario_of(read, payments::left_out);
        if (const row_results* r = row_for(s, study_years)) {
            json.field("study_years", study_years);
            json.key("rows");
            json.open('[');
            line_totals totals;
            for_each_period(*r, *read.inputs, [&](const schedule_line& line) {
                write_line(json, line);
                totals.add_line(line);
            });
            json.close(']');
            json.key("totals");
            json.open('{');
            for (const schedule_column& column : schedule_columns) {
                if (column.summed) json.field(column.key, totals.text(column));
            }
            json.close('}');
        }
    }
    json.close('}');
    return json.text;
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
