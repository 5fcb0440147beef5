// The web page's tests ask this program what the page must show, all from the
// exact reference's arithmetic and its decimal texts, none from the
// program's own; numbers are given as decimal text and read with strtod, and
// the answer is JSON on standard output.
//   schedule_reference RATE LOAN PAYMENT [RATE LOAN PAYMENT ...]
//     For each scenario, every row's years with the balance, the loan, the
//     payment and the interest, the totals, the balance with the interest of
//     the first repayment year before its payment (where there is one), and
//     how the row ends (its outcome, by the names and definitions of
//     web/module/results.hpp): an array, one element a scenario.
//   schedule_reference --within=N RATE LOAN PAYMENT_4 ... PAYMENT_10
//     For each row, whether its debt at graduation is positive and whether
//     the first repayment year's interest is infinite; and, for a payment
//     given (not "-"), the repayment years with it and with the payment one
//     cent below it (below 2^46; from there the next smaller double), each
//     -1 where the debt is not repaid within N years.
//   schedule_reference --difference RATE LOAN PAYMENT RATE LOAN PAYMENT
//     For each row, the first scenario's figures less the second's: the
//     repayment years, the total paid and the interest.
//   schedule_reference --subtract A B
//     The text of A - B.
//   schedule_reference --plan PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]
//                      [--periods=S] [--within=N PAYMENT_FROM ... PAYMENT_10]
//     The page's payment plan (tests/support/plan_reference.hpp): for each
//     study length FROM..10, how the row ends, its repayment periods, its
//     figures (the balance where repayment starts, the interest paid while
//     studying and the first of it, what the first repayment paid, simple
//     interest's accrued interest added as repayment starts) and its years,
//     the figures the page's model tells of it and whether its last payment
//     is a whole one; where the plan has extras, what they save ("saved":
//     whether the row without them is repaid, how it ends, and where repaid
//     the periods and the interest saved); with --periods=S also the periods
//     after graduation of the row of S study years and their exact totals;
//     with --within=N, for each row
//     whether anything is owed at the start of repayment and whether it or
//     the first period's interest is infinite, and for a payment given (not
//     "-") the repayment periods with it and, where it is not 0, with the
//     payment one step below it, each -1 where the row is not repaid within
//     N years of periods. The OPTIONS: --interest=simple (or compound, the
//     default), --pay-interest, --extra=E, --lump=L and --lump-at=N.
//   schedule_reference --plan-difference PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]
//                      PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]
//     For each study length both plans show, the first plan's row less the
//     second's, exactly: the debt at graduation, the totals paid and of
//     interest and the balance still owed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "exact_reference.hpp"
#include "plan_reference.hpp"
#include "projection.hpp"
#include "reference_figures.hpp"

namespace {

using loan_test::signed_term;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

double number(const char* text) { return std::strtod(text, nullptr); }

std::string text_of(std::vector<signed_term> terms) { return quoted(loan_test::reference_amount_text(terms)); }

// How a row of `study_years` with these years ends.
const char* outcome_of(const std::vector<loan_test::reference_year>& years, int study_years)
{
    for (const loan_test::reference_year& year : years) {
        if (std::isinf(year.balance)) return "infinite";
    }
    const auto n = static_cast<std::size_t>(study_years);
    if (years.size() == n) return "nothing_owed";
    if (years.back().balance <= 0) return "repaid";
    return years[n].balance >= years[n - 1].balance ? "never_falls" : "not_repaid";
}

std::string scenario_json(double rate, double loan, double payment)
{
    std::string json = "[";
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        const std::vector<loan_test::reference_year> years =
            loan_test::reference_schedule(rate, loan, payment, study_years);
        std::vector<signed_term> borrowed;
        std::vector<signed_term> paid;
        std::vector<signed_term> interest_total;
        std::string rows;
        for (std::size_t k = 0; k < years.size(); ++k) {
            const bool study = static_cast<int>(k) < study_years;
            const double balance = years[k].balance;
            std::vector<signed_term> interest{{false, balance}};
            if (std::isfinite(balance)) {
                if (k > 0) interest.push_back({true, years[k - 1].balance});
                interest.push_back(study ? signed_term{true, loan} : signed_term{false, payment});
            }
            interest_total.insert(interest_total.end(), interest.begin(), interest.end());
            (study ? borrowed : paid).push_back({false, study ? loan : payment});
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
            // long chains of string additions.
            if (!rows.empty()) rows += ",";
            rows += "[";
            rows += quoted(std::to_string(k + 1));
            rows += ",";
            rows += text_of({{false, balance}});
            rows += ",";
            rows += study ? text_of({{false, loan}}) : quoted("");
            rows += ",";
            rows += study ? quoted("") : text_of({{false, payment}});
            rows += ",";
            rows += text_of(interest);
            rows += "]";
        }
        if (study_years > loan::first_study_years) json += ",";
        json += "{\"study_years\":";
        json += std::to_string(study_years);
        json += ",\"years\":[";
        json += rows;
        json += "],\"borrowed\":";
        json += text_of(borrowed);
        json += ",\"paid\":";
        json += text_of(paid);
        json += ",\"interest\":";
        json += text_of(interest_total);
        json += ",\"last_balance\":";
        json += text_of({{false, years.back().balance}});
        json += ",\"outcome\":";
        json += quoted(outcome_of(years, study_years));
        if (years.size() > static_cast<std::size_t>(study_years)) {
            json += ",\"first_with_interest\":";
            json += text_of({{false, years[static_cast<std::size_t>(study_years)].with_interest}});
        }
        json += "}";
    }
    return json + "]";
}

// The repayment years with `payment` when the debt is no longer positive
// after at most `within` of them, or -1.
int years_within(double rate, double loan_amount, double payment, int study_years, int within)
{
    const std::vector<loan_test::reference_year> years =
        loan_test::reference_schedule(rate, loan_amount, payment, study_years);
    const int payment_years = static_cast<int>(years.size()) - study_years;
    return payment_years > within || years.back().balance > 0 ? -1 : payment_years;
}

// The payment one step below `payment` that a search in whole cents (below
// 2^46) or in doubles (from there) could have answered: the cents from the
// reference's text, one fewer, read back with strtod.
double payment_below(double payment)
{
    if (payment >= 0x1p46) return std::nextafter(payment, 0.0);
    std::string text = loan_test::reference_amount_text({{false, payment}});
    text.erase(text.find('.'), 1);
    const unsigned long long cents = std::strtoull(text.c_str(), nullptr, 10) - 1;
    char below[40];
    std::snprintf(below, sizeof below, "%llu.%02llu", cents / 100, cents % 100);
    return std::strtod(below, nullptr);
}

std::string within_json(int within, double rate, double loan_amount, char** payments)
{
    std::string json = "[";
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        // The largest payment ends the schedule after the first repayment
        // year, which shows that year's interest.
        const std::vector<loan_test::reference_year> first =
            loan_test::reference_schedule(rate, loan_amount, 0x1.fffffffffffffp1023, study_years);
        const auto n = static_cast<std::size_t>(study_years);
        const bool owed = first[n - 1].balance > 0;
        json += study_years > loan::first_study_years ? ",{" : "{";
        json += "\"study_years\":" + std::to_string(study_years);
        json += std::string(",\"owed\":") + (owed ? "true" : "false");
        json += std::string(",\"infinite\":") + (owed && std::isinf(first[n].with_interest) ? "true" : "false");
        const char* given = payments[study_years - loan::first_study_years];
        if (std::string_view(given) != "-") {
            const double payment = number(given);
            json += ",\"with\":" + std::to_string(years_within(rate, loan_amount, payment, study_years, within));
            json += ",\"below\":" +
                    std::to_string(years_within(rate, loan_amount, payment_below(payment), study_years, within));
        }
        json += "}";
    }
    return json + "]";
}

std::string difference_json(char** first, char** second)
{
    std::string json = "[";
    for (int study_years = loan::first_study_years; study_years <= loan::last_study_years; ++study_years) {
        const auto figures = [study_years](char** scenario) {
            const double loan_amount = number(scenario[1]);
            const double payment = number(scenario[2]);
            const auto years = loan_test::reference_schedule(number(scenario[0]), loan_amount, payment, study_years);
            return std::pair{static_cast<int>(years.size()) - study_years,
                             loan_test::reference_figures(years, study_years, loan_amount, payment)};
        };
        const auto [years_a, a] = figures(first);
        const auto [years_b, b] = figures(second);
        json += study_years > loan::first_study_years ? ",{" : "{";
        json += "\"payment_years\":" + std::to_string(years_a - years_b);
        json += ",\"paid\":" + text_of(loan_test::difference_terms(a.paid, b.paid));
        json += ",\"interest\":" + text_of(loan_test::difference_terms(a.interest, b.interest));
        json += "}";
    }
    return json + "]";
}

// The figures the page's model tells of a row, and how its last payment
// stands to the payment: the first step that charges interest (the balance
// it finds and its interest: the first loan's first period where interest
// runs from the loan, else the first period after graduation that charges
// any), the balance where repayment starts, the first repayment period's
// balance with its interest and at its end, and whether the last payment of
// a course paid off is a whole payment.
std::string model_json(const loan_test::plan_row& row, const loan_test::plan_options& options,
                       const loan_test::plan_inputs& inputs)
{
    const loan_test::plan_course& course = row.course;
    const auto amount = [](double value) { return text_of({{false, value}}); };
    std::optional<std::pair<double, double>> step;  // the balance found, and with its interest
    if (options.interest_from == loan_test::interest_start::loan) {
        step = {{inputs.loan, course.study.front().front()}};
    } else if (course.graduation_debt > 0 && !course.repayment.empty()) {
        const bool in_grace = options.interest_from == loan_test::interest_start::graduation && !course.grace.empty();
        step = {{course.graduation_debt, in_grace ? course.grace.front() : course.repayment.front().with_interest}};
    }
    std::string json;
    if (step) {
        json += ",\"first_step\":{\"balance\":" + amount(step->first) +
                ",\"interest\":" + text_of({{false, step->second}, {true, step->first}}) + "}";
    }
    if (course.graduation_debt > 0) json += ",\"repayment_start\":" + amount(course.repayment_start);
    if (!course.repayment.empty()) {
        const bool paid_at_once = course.paid_off && course.repayment.size() == 1;
        json += ",\"first_with_interest\":" + amount(course.repayment.front().with_interest);
        json += ",\"first_balance\":" + amount(paid_at_once ? 0.0 : course.repayment.front().balance);
    }
    if (course.outcome == loan_test::plan_outcome::repaid) {
        const bool whole = course.repayment.back().with_interest == inputs.payment;
        json += std::string(",\"whole_last_payment\":") + (whole ? "true" : "false");
    }
    return json;
}

// A row of the plan as a JSON object, left open for what the caller adds.
std::string plan_row_json(const loan_test::plan_row& row, bool with_periods)
{
    const auto optional_text = [](const char* name, const std::optional<std::string>& text) {
        return text ? std::string(",\"") + name + "\":" + quoted(*text) : std::string();
    };
    std::string json = "{\"study_years\":" + std::to_string(row.course.study_years);
    json += ",\"outcome\":" + quoted(loan_test::plan_outcome_name(row.course.outcome));
    json += ",\"periods\":" + std::to_string(row.course.repayment.size());
    json += ",\"graduation_debt\":" + quoted(row.graduation_debt);
    json += ",\"total_borrowed\":" + quoted(row.total_borrowed);
    json += ",\"total_paid\":" + quoted(row.total_paid);
    json += ",\"total_interest\":" + quoted(row.total_interest);
    json += ",\"still_owed\":" + quoted(row.still_owed);
    json += optional_text("first_interest", row.first_interest);
    json += optional_text("last_payment", row.last_payment);
    json += ",\"repayment_start\":" + quoted(row.repayment_start);
    json += ",\"interest_paid_while_studying\":" + quoted(row.interest_paid_while_studying);
    json += optional_text("first_interest_paid", row.first_interest_paid);
    json += optional_text("first_payment", row.first_payment);
    if (row.course.accrued != 0) json += ",\"accrued_interest\":" + text_of({{false, row.course.accrued}});
    json += ",\"years\":[";
    for (const loan_test::plan_year_text& year : row.years) {
        if (year.year > 1) json += ",";
        json += "{\"year\":" + std::to_string(year.year);
        json += ",\"balance\":" + quoted(year.balance);
        json += ",\"loan\":" + quoted(year.loan);
        json += ",\"payment\":" + quoted(year.payment);
        json += ",\"interest\":" + quoted(year.interest);
        json += "}";
    }
    json += "]";
    if (with_periods) {
        json += ",\"period_rows\":[";
        for (const loan_test::plan_period_text& period : row.periods) {
            if (period.period > 1) json += ",";
            json += "{\"period\":" + std::to_string(period.period);
            json += ",\"balance\":" + quoted(period.balance);
            json += ",\"payment\":" + quoted(period.payment);
            json += ",\"interest\":" + quoted(period.interest);
            json += "}";
        }
        json += "]";
        // The periods' totals, exactly: every payment, and their interest.
        json += ",\"period_totals\":{\"payment\":" + quoted(row.total_paid) +
                ",\"interest\":" + quoted(row.period_interest) + "}";
    }
    return json;
}

// The plan's arguments after --plan, or nothing when they are wrong.
struct plan_request {
    loan_test::plan_options options;
    loan_test::plan_inputs inputs;
    int periods_of = 0;  // the study length whose periods are shown, or 0
    int within = 0;      // N of --within=N, or 0
    std::vector<const char*> payments;
};

std::optional<int> whole_number(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<double> amount_option(std::string_view text)
{
    char* end = nullptr;
    const std::string copy(text);
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end != '\0' || !(value >= 0) || !std::isfinite(value)) return std::nullopt;
    return value;
}

// One of the plan's options (--interest=, --pay-interest, --extra=,
// --lump=, --lump-at=) into `options`; false where it is none of them or
// its value is wrong. The lump's period is checked once all are read.
bool read_plan_option(std::string_view option, loan_test::plan_options& options)
{
    if (option == "--interest=simple" || option == "--interest=compound") {
        options.interest =
            option == "--interest=simple" ? loan_test::interest_kind::simple : loan_test::interest_kind::compound;
    } else if (option == "--pay-interest") {
        options.pay_interest = true;
    } else if (option.starts_with("--extra=") || option.starts_with("--lump=")) {
        const std::optional<double> value = amount_option(option.substr(option.find('=') + 1));
        if (!value) return false;
        (option.starts_with("--extra=") ? options.extra : options.lump) = *value;
    } else if (option.starts_with("--lump-at=")) {
        const auto lump_at = whole_number(option.substr(10), 1, loan_test::plan_cap_years * 12);
        if (!lump_at) return false;
        options.lump_at = *lump_at;
    } else {
        return false;
    }
    return true;
}

std::optional<plan_request> plan_request_of(int argc, char** argv)
{
    if (argc < 7) return std::nullopt;
    plan_request request;
    const auto per_year = whole_number(argv[0], 1, 12);
    const std::string_view interest_from = argv[1];
    if (!per_year || (*per_year != 1 && *per_year != 12)) return std::nullopt;
    request.options.per_year = *per_year;
    if (interest_from == "loan") {
        request.options.interest_from = loan_test::interest_start::loan;
    } else if (interest_from == "graduation") {
        request.options.interest_from = loan_test::interest_start::graduation;
    } else if (interest_from == "repayment") {
        request.options.interest_from = loan_test::interest_start::repayment;
    } else {
        return std::nullopt;
    }
    const auto grace = whole_number(argv[2], 0, 10 * *per_year);
    const auto from = whole_number(argv[3], 1, loan_test::plan_last_study_years);
    if (!grace || !from) return std::nullopt;
    request.options.grace = *grace;
    request.options.from = *from;
    request.inputs = {number(argv[4]), number(argv[5]), number(argv[6])};
    const int rows = loan_test::plan_last_study_years - *from + 1;
    for (int i = 7; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option.starts_with("--periods=")) {
            const auto study_years = whole_number(option.substr(10), *from, loan_test::plan_last_study_years);
            if (!study_years) return std::nullopt;
            request.periods_of = *study_years;
        } else if (option.starts_with("--within=") && argc - (i + 1) >= rows) {
            const auto within = whole_number(option.substr(9), 1, loan_test::plan_cap_years);
            if (!within) return std::nullopt;
            request.within = *within;
            request.payments.assign(argv + i + 1, argv + i + 1 + rows);
            i += rows;
        } else if (!read_plan_option(option, request.options)) {
            return std::nullopt;
        }
    }
    if (request.options.lump_at > loan_test::plan_cap_years * request.options.per_year) return std::nullopt;
    return request;
}

std::string plan_json(const plan_request& request)
{
    std::string json = "[";
    for (int study_years = request.options.from; study_years <= loan_test::plan_last_study_years; ++study_years) {
        const loan_test::plan_row row = loan_test::reference_plan_row(request.options, request.inputs, study_years);
        if (study_years > request.options.from) json += ",\n";
        json += plan_row_json(row, study_years == request.periods_of);
        json += model_json(row, request.options, request.inputs);
        if (loan_test::has_extras(request.options)) {
            const loan_test::plan_saving saving = loan_test::reference_plan_saving(
                row,
                loan_test::reference_plan_row(loan_test::without_extras(request.options), request.inputs, study_years));
            json += std::string(",\"saved\":{\"repaid_without\":") + (saving.repaid_without ? "true" : "false");
            json += ",\"outcome_without\":" + quoted(loan_test::plan_outcome_name(saving.outcome_without));
            if (saving.repaid_without) {
                json += ",\"periods\":" + std::to_string(saving.periods);
                json += ",\"interest\":" + quoted(saving.interest);
            }
            json += "}";
        }
        if (request.within > 0) {
            const loan_test::plan_course& course = row.course;
            const bool owed = course.repayment_start > 0;
            json += std::string(",\"owed\":") + (owed ? "true" : "false");
            // The first period's interest does not depend on the payment.
            const bool infinite =
                owed && (std::isinf(course.repayment_start) || std::isinf(course.repayment.front().with_interest));
            json += std::string(",\"infinite\":") + (infinite ? "true" : "false");
            const char* given = request.payments[static_cast<std::size_t>(study_years - request.options.from)];
            if (std::string_view(given) != "-") {
                const auto periods = [&](double payment) {
                    loan_test::plan_inputs inputs = request.inputs;
                    inputs.payment = payment;
                    const auto with = loan_test::reference_plan_course(request.options, inputs, study_years);
                    return std::to_string(
                        loan_test::reference_plan_periods_within(with, request.options.per_year, request.within));
                };
                const double payment = number(given);
                json += ",\"with\":" + periods(payment);
                if (payment != 0) json += ",\"below\":" + periods(payment_below(payment));
            }
        }
        json += "}";
    }
    return json + "]";
}

// The arguments of one plan of --plan-difference: the seven after --plan
// and the plan's options after them, up to the next plan or the end.
int plan_arguments(int argc, char** argv)
{
    int count = std::min(argc, 7);
    while (count < argc && std::string_view(argv[count]).starts_with("--")) ++count;
    return count;
}

// The difference of two plans' rows, each given as the seven arguments
// after --plan and its options.
std::string plan_difference_json(int argc, char** argv)
{
    const int first = plan_arguments(argc, argv);
    const int second = plan_arguments(argc - first, argv + first);
    if (first < 7 || second < 7 || first + second != argc) return "";
    const std::optional<plan_request> a = plan_request_of(first, argv);
    const std::optional<plan_request> b = plan_request_of(second, argv + first);
    if (!a || !b || a->periods_of != 0 || a->within != 0 || b->periods_of != 0 || b->within != 0) return "";
    std::string json = "[";
    for (int study_years = std::max(a->options.from, b->options.from); study_years <= loan_test::plan_last_study_years;
         ++study_years) {
        const loan_test::plan_row row_a = loan_test::reference_plan_row(a->options, a->inputs, study_years);
        const loan_test::plan_row row_b = loan_test::reference_plan_row(b->options, b->inputs, study_years);
        if (json.size() > 1) json += ",\n";
        json += "{\"study_years\":" + std::to_string(study_years);
        json += ",\"graduation_debt\":" +
                text_of({{false, row_a.course.graduation_debt}, {true, row_b.course.graduation_debt}});
        json += ",\"total_paid\":" + text_of(loan_test::difference_terms(row_a.paid_terms, row_b.paid_terms));
        json +=
            ",\"total_interest\":" + text_of(loan_test::difference_terms(row_a.interest_terms, row_b.interest_terms));
        json += ",\"still_owed\":" + text_of({{false, row_a.still_owed_value}, {true, row_b.still_owed_value}});
        json += "}";
    }
    return json + "]";
}

int usage()
{
    std::fputs(
        "usage: schedule_reference RATE LOAN PAYMENT [RATE LOAN PAYMENT ...]\n"
        "       schedule_reference --within=N RATE LOAN PAYMENT_4 ... PAYMENT_10\n"
        "       schedule_reference --difference RATE LOAN PAYMENT RATE LOAN PAYMENT\n"
        "       schedule_reference --subtract A B\n"
        "       schedule_reference --plan PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]\n"
        "                          [--periods=S] [--within=N PAYMENT_FROM ... PAYMENT_10]\n"
        "       schedule_reference --plan-difference PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]\n"
        "                          PER_YEAR INTEREST_FROM GRACE FROM RATE LOAN PAYMENT [OPTIONS]\n"
        "       OPTIONS: --interest=simple|compound --pay-interest --extra=E --lump=L --lump-at=N\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    std::string json;
    if (mode.starts_with("--within=") && argc == 2 + 2 + loan::table_rows) {
        json = within_json(std::atoi(argv[1] + 9), number(argv[2]), number(argv[3]), argv + 4);
    } else if (mode == "--difference" && argc == 8) {
        json = difference_json(argv + 2, argv + 5);
    } else if (mode == "--plan") {
        const std::optional<plan_request> request = plan_request_of(argc - 2, argv + 2);
        if (!request) return usage();
        json = plan_json(*request);
    } else if (mode == "--plan-difference") {
        json = plan_difference_json(argc - 2, argv + 2);
        if (json.empty()) return usage();
    } else if (mode == "--subtract" && argc == 4) {
        json = text_of({{false, number(argv[2])}, {true, number(argv[3])}});
    } else if (!mode.starts_with("--") && argc >= 4 && (argc - 1) % 3 == 0) {
        json = "[";
        for (int i = 1; i + 2 < argc; i += 3) {
            if (i > 1) json += ",\n";
            json += scenario_json(number(argv[i]), number(argv[i + 1]), number(argv[i + 2]));
        }
        json += "]";
    } else {
        return usage();
    }
    json += "\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
