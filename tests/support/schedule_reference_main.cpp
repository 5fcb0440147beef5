// The web page's tests ask this program what the schedules must show: for
// each scenario (rate, loan and payment as decimal text, read with strtod),
// every row's years with the balance, the loan, the payment and the interest,
// and the totals, all from the exact reference's arithmetic and its decimal
// texts, none from the program's own. One JSON array on standard output, one
// element a scenario.
// Usage: schedule_reference RATE LOAN PAYMENT [RATE LOAN PAYMENT ...]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exact_reference.hpp"
#include "projection.hpp"

namespace {

using loan_test::signed_term;

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string text_of(std::vector<signed_term> terms) { return quoted(loan_test::reference_amount_text(terms)); }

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
        json += "}";
    }
    return json + "]";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 1) % 3 != 0) {
        std::fprintf(stderr, "usage: schedule_reference RATE LOAN PAYMENT [RATE LOAN PAYMENT ...]\n");
        return 2;
    }
    std::string json = "[";
    for (int i = 1; i + 2 < argc; i += 3) {
        if (i > 1) json += ",\n";
        json += scenario_json(std::strtod(argv[i], nullptr), std::strtod(argv[i + 1], nullptr),
                              std::strtod(argv[i + 2], nullptr));
    }
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
