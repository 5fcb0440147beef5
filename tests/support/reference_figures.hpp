// A row's figures by their definitions, as terms for the exact reference's
// decimal sums: what each year borrowed, paid and gained in interest, worked
// out on the exact reference's own schedule. The program's figures and the
// differences between two rows are held against sums of these terms.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "exact_reference.hpp"

namespace loan_test {

struct reference_figure_terms {
    std::vector<signed_term> borrowed;
    std::vector<signed_term> paid;
    std::vector<signed_term> interest;                    // every year's terms together
    std::vector<std::vector<signed_term>> year_interest;  // each year's on its own
};

// A year's interest is its closing balance less the one before (none before
// the first year), less its loan, plus its payment; where the balance is
// infinite, that infinity alone.
inline reference_figure_terms reference_figures(const std::vector<reference_year>& years, int study_years,
                                                double loan_amount, double payment_amount)
{
    reference_figure_terms terms;
    for (std::size_t k = 0; k < years.size(); ++k) {
        const bool study = k < static_cast<std::size_t>(study_years);
        const double balance = years[k].balance;
        std::vector<signed_term> interest{{false, balance}};
        if (std::isfinite(balance)) {
            if (k > 0) interest.push_back({true, years[k - 1].balance});
            interest.push_back(study ? signed_term{true, loan_amount} : signed_term{false, payment_amount});
        }
        (study ? terms.borrowed : terms.paid).push_back({false, study ? loan_amount : payment_amount});
        terms.interest.insert(terms.interest.end(), interest.begin(), interest.end());
        terms.year_interest.push_back(interest);
    }
    return terms;
}

// The terms of a - b: a's terms, then b's with their signs turned.
inline std::vector<signed_term> difference_terms(std::vector<signed_term> a, const std::vector<signed_term>& b)
{
    for (const signed_term& term : b) a.push_back({!term.subtract, term.value});
    return a;
}

}  // namespace loan_test
