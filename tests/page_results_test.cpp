// What the page module answers for its fields, natively: every answer is
// JSON that an independent parser reads, each row named by how it ends (the
// worked examples whose ends are known from the console's tables and their
// years), the payment search's outcomes named likewise, a comparison's
// changes where the columns are compared, the CSVs' lines, the months'
// exact totals, and every CSV cell a number or words, never a formula, with
// the inputs on every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "field_reading.hpp"
#include "results.hpp"

namespace {

using loan::page::field_texts;
using nlohmann::json;

// Every field's default with the loan's fields (rate, loan, payment) and the
// years to repay within given.
field_texts texts_of(std::string_view rate, std::string_view loan_amount, std::string_view payment,
                     std::string_view within = "10")
{
    field_texts texts{};
    for (std::size_t i = 0; i < loan::page::field_count; ++i) texts[i] = loan::page::page_fields[i].default_text;
    texts[loan::page::field_index("rate")] = rate;
    texts[loan::page::field_index("loan")] = loan_amount;
    texts[loan::page::field_index("payment")] = payment;
    texts[loan::page::field_index("within")] = within;
    return texts;
}

json answer(const field_texts& texts, const field_texts* pinned = nullptr, int study_years = 4)
{
    const loan::page::field_readings read = loan::page::read_fields(texts);
    const loan::page::field_readings pinned_read = pinned ? loan::page::read_fields(*pinned) : read;
    const loan::page::result_content content =
        loan::page::compute_result(read, pinned ? &pinned_read : nullptr, study_years);
    EXPECT_TRUE(json::accept(content.text)) << content.text.substr(0, 200);
    return json::parse(content.text);
}

struct ending_case {
    field_texts texts;
    int study_years;
    std::string_view outcome;
    std::string_view needed;  // the payment search's outcome for the row, within 10 years
};

const ending_case endings[] = {
    // 4525.63 repaid in 13 years; from 8 years of study the payment is below
    // the first year's interest.
    {texts_of("5", "1000", "500"), 4, "repaid", "payment"},
    {texts_of("5", "1000", "500"), 8, "never_falls", "payment"},
    // The interest brings 5105.1 to 5615.61, the payment back to 5105.1.
    {texts_of("10", "1000", "510.51"), 4, "never_falls", "payment"},
    // At 1 % a payment of 100 outruns the interest of 7 to 9 years of
    // study, too slowly for 100 years.
    {texts_of("1", "1000", "100"), 7, "not_repaid", "payment"},
    {texts_of("0", "0", "0"), 4, "nothing_owed", "nothing_owed"},
    {texts_of("3", "-250.5", "100"), 6, "nothing_owed", "nothing_owed"},
    {texts_of("5", "1e308", "100"), 4, "infinite", "no_payment"},
};

TEST(page_results, each_row_named_by_how_it_ends)
{
    for (const ending_case& c : endings) {
        const json result = answer(c.texts);
        SCOPED_TRACE(std::string(c.texts[0]) + " " + std::string(c.texts[1]) + " " + std::string(c.texts[2]));
        ASSERT_TRUE(result["ready"].get<bool>());
        const json& row = result["rows"][static_cast<std::size_t>(c.study_years - loan::first_study_years)];
        EXPECT_EQ(row["study_years"], c.study_years);
        EXPECT_EQ(row["outcome"], c.outcome);
        EXPECT_EQ(row["needed"]["outcome"], c.needed);
    }
}

TEST(page_results, every_field_judged_by_its_key_and_no_rows_while_one_is_wrong)
{
    field_texts texts = texts_of("x", "", "5%", "1000");
    texts[loan::page::field_index("per_year")] = "2";
    texts[loan::page::field_index("interest_from")] = "";
    texts[loan::page::field_index("grace")] = "-1";
    texts[loan::page::field_index("from")] = "11";
    const json result = answer(texts);
    EXPECT_FALSE(result["ready"].get<bool>());
    EXPECT_FALSE(result.contains("rows"));
    for (const auto& field : loan::page::page_fields) {
        const json& judged = result["fields"][std::string(field.key)];
        EXPECT_NE(judged["state"], "number") << field.key;
        EXPECT_FALSE(judged["message"].get<std::string>().empty()) << field.key;
    }
    EXPECT_EQ(result["fields"]["loan"]["state"], "empty");
    EXPECT_EQ(result["fields"]["rate"]["state"], "invalid");
}

TEST(page_results, a_comparison_changes_each_compared_cell)
{
    const field_texts pinned = texts_of("5", "1000", "600");
    const json result = answer(texts_of("5", "1000", "500"), &pinned);
    ASSERT_TRUE(result["pinned"]["ready"].get<bool>());
    EXPECT_EQ(result["pinned"]["inputs"]["payment"], "600.00");
    for (const json& row : result["rows"]) {
        const json& change = row["change"];
        // The payment needed depends on the rate, the loan and the years
        // asked, which are the same; the debt at graduation too.
        EXPECT_EQ(change["cells"]["payment_needed"], "0.00");
        EXPECT_EQ(change["cells"]["graduation_debt"], "0.00");
        EXPECT_EQ(change["cells"]["payment_years"],
                  std::to_string(row["periods"].get<int>() - change["pinned_periods"].get<int>()));
        // Each compared cell of the page's columns, and only those.
        for (const loan::page::results_column& column : loan::page::results_columns) {
            const bool compared = column.on_page && column.kind != loan::page::column_kind::text;
            EXPECT_EQ(change["cells"].contains(std::string(column.key)), compared) << column.key;
        }
    }
    // Pinned fields that hold no number compare nothing.
    const field_texts wrong = texts_of("5", "x", "600");
    const json unpinned = answer(texts_of("5", "1000", "500"), &wrong);
    EXPECT_FALSE(unpinned["pinned"]["ready"].get<bool>());
    EXPECT_FALSE(unpinned["rows"][0].contains("change"));
}

std::vector<std::string> lines_of(const std::string& csv)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < csv.size();) {
        const std::size_t end = csv.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(csv.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

TEST(page_results, the_results_csv_holds_the_inputs_and_each_row)
{
    const std::string csv = loan::page::results_csv(loan::page::read_fields(texts_of("5", "1000", "500")));
    const std::vector<std::string> lines = lines_of(csv);
    ASSERT_EQ(lines.size(), 1 + loan::table_rows);
    EXPECT_EQ(lines[0],
              "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,"
              "Study lengths from,Study years,Graduation debt,Repayment periods,Outcome,Total borrowed,Total "
              "paid,Total interest,"
              "Still owed,Repaid within (years),Payment needed,Repayment periods with it");
    // 12 payments of 500 after 4 loans of 1000, and the last only what was
    // owed: 177.26, the 168.82 left after 12 years with their interest.
    EXPECT_TRUE(lines[1].starts_with("5,1000.00,500.00,1,loan,0,4,4,4525.63,13,repaid,4000.00,6177.26,2177.26,0.00,"))
        << lines[1];
    EXPECT_TRUE(lines[5].starts_with("5,1000.00,500.00,1,loan,0,4,8,10026.56,100,never_falls,8000.00,50000.00,"))
        << lines[5];
    EXPECT_TRUE(loan::page::results_csv(loan::page::read_fields(texts_of("5", "x", "500"))).empty());
}

TEST(page_results, the_schedules_csv_holds_every_year_of_every_row)
{
    const std::string csv = loan::page::schedules_csv(loan::page::read_fields(texts_of("0", "1000", "1000")));
    const std::vector<std::string> lines = lines_of(csv);
    // Without interest each row takes its study years again to repay.
    std::size_t years = 0;
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        years += 2 * static_cast<std::size_t>(study_years);
    }
    ASSERT_EQ(lines.size(), 1 + years);
    EXPECT_EQ(lines[0],
              "Interest rate (%),Loan amount,Payment amount,Payments a year,Interest from,Grace periods,"
              "Study lengths from,Study years,Year,Balance,Loan,Payment,Interest");
    EXPECT_EQ(lines[1], "0,1000.00,1000.00,1,loan,0,4,4,1,1000.00,1000.00,,0.00");
    EXPECT_EQ(lines[8], "0,1000.00,1000.00,1,loan,0,4,4,8,0.00,,1000.00,0.00");
    EXPECT_EQ(lines[9], "0,1000.00,1000.00,1,loan,0,4,5,1,1000.00,1000.00,,0.00");
}

// A CSV line's fields, by RFC 4180: quoted fields with their quotes doubled.
std::vector<std::string> fields_of(const std::string& line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

field_texts monthly(field_texts texts, std::string_view grace)
{
    texts[loan::page::field_index("per_year")] = "12";
    texts[loan::page::field_index("grace")] = grace;
    return texts;
}

TEST(page_results, the_months_csv_ends_with_the_exact_totals_of_its_lines)
{
    // Monthly with 6 months' grace: each line's interest rounded to the cent
    // sums to 16757.56, two cents short of the exact total.
    const field_texts texts = monthly(texts_of("6.53", "7500", "500"), "6");
    const loan::page::field_readings read = loan::page::read_fields(texts);
    const std::vector<std::string> lines = lines_of(loan::page::periods_csv(read, 4));
    const json totals = answer(texts)["schedule"]["totals"];
    ASSERT_EQ(lines.size(), 1 + 4 + 6 + 94 + 1);
    EXPECT_EQ(lines.back(), "6.53,7500.00,500.00,12,loan,6,4,4,exact total,,," + totals["borrowed"].get<std::string>() +
                                "," + totals["paid"].get<std::string>() + "," + totals["interest"].get<std::string>());
    long cents = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string interest = fields_of(lines[i]).back();
        cents +=
            std::stol(interest.substr(0, interest.size() - 3)) * 100 + std::stol(interest.substr(interest.size() - 2));
    }
    EXPECT_EQ(cents, 1675756);
    EXPECT_EQ(totals["interest"], "16757.58");
    // The months alone, as the page shows them: every payment, no loan.
    const json months = json::parse(loan::page::periods_json(read, 4));
    EXPECT_EQ(months["totals"]["payment"], totals["paid"]);
    EXPECT_EQ(months["totals"]["loan"], "");
    EXPECT_FALSE(months["totals"].contains("balance"));
}

// Every CSV of a scenario: the schedules, the results and each row's months.
std::vector<std::string> every_csv(const loan::page::field_readings& read)
{
    std::vector<std::string> csvs = {loan::page::schedules_csv(read), loan::page::results_csv(read)};
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        csvs.push_back(loan::page::periods_csv(read, study_years));
    }
    return csvs;
}

TEST(page_results, every_csv_cell_is_a_number_or_words_with_the_inputs_on_every_line)
{
    // A sign begins a number only: +INF or -INF would be read as a formula.
    const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    struct scenario {
        field_texts texts;
        int infinite;  // cells written "infinite", "negative infinite", at least
        int negative_infinite;
    };
    const scenario scenarios[] = {
        {texts_of("5", "1000", "500"), 0, 0},
        {texts_of("300", "1e300", "1e-300"), 1000, 0},
        {monthly(texts_of("300", "1e300", "1e-300"), "120"), 1000, 0},
        {texts_of("5", "1e308", "100"), 100, 0},
        {texts_of("5", "-1e308", "100"), 0, 100},
        {texts_of("5", "1000", "-1e308"), 100, 0},
        {texts_of("+3", "-250.5", "-100"), 0, 0},
    };
    for (const scenario& c : scenarios) {
        SCOPED_TRACE(std::string(c.texts[0]) + " " + std::string(c.texts[1]) + " " + std::string(c.texts[2]));
        const loan::page::field_readings read = loan::page::read_fields(c.texts);
        const json inputs = answer(c.texts)["inputs"];
        int infinite = 0;
        int negative_infinite = 0;
        for (const std::string& csv : every_csv(read)) {
            const std::vector<std::string> lines = lines_of(csv);
            ASSERT_GE(lines.size(), 2U);
            const std::vector<std::string> header = fields_of(lines[0]);
            for (std::size_t l = 1; l < lines.size(); ++l) {
                const std::vector<std::string> cells = fields_of(lines[l]);
                ASSERT_EQ(cells.size(), header.size()) << lines[l];
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    const std::string& cell = cells[i];
                    if (!cell.empty() && std::string_view("=+-@").find(cell[0]) != std::string_view::npos) {
                        EXPECT_TRUE(std::regex_match(cell, number)) << cell << " in " << lines[l];
                    }
                    // The amounts', not the outcome's name.
                    if (header[i] == "Outcome") continue;
                    infinite += cell == "infinite" ? 1 : 0;
                    negative_infinite += cell == "negative infinite" ? 1 : 0;
                }
                // The inputs and the plan, each in its named column.
                for (const loan::page::field_definition& field : loan::page::page_fields) {
                    if (field.group == "question") continue;
                    const auto at = std::find(header.begin(), header.end(), field.csv_header);
                    ASSERT_NE(at, header.end()) << field.csv_header << " in " << lines[0];
                    EXPECT_EQ(cells[static_cast<std::size_t>(at - header.begin())],
                              inputs[std::string(field.key)].get<std::string>())
                        << field.key << " in " << lines[l];
                }
            }
        }
        EXPECT_GE(infinite, c.infinite);
        EXPECT_GE(negative_infinite, c.negative_infinite);
        if (c.infinite == 0) {
            EXPECT_EQ(infinite, 0);
        }
        if (c.negative_infinite == 0) {
            EXPECT_EQ(negative_infinite, 0);
        }
    }
}

}  // namespace
