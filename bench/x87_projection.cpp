#include "x87_projection.hpp"

namespace loan_x87 {

namespace {

double borrowing_year(long double factor, double debt, double loan_amount)
{
    return static_cast<double>(factor * (debt + static_cast<long double>(loan_amount)));
}

}  // namespace

long double yearly_factor(double interest_rate) { return static_cast<long double>(0.01) * interest_rate + 1.0L; }

int count_payment_years(long double factor, double debt, double payment_amount)
{
    int payment_years = 0;
    while (debt > 0 && payment_years < loan::max_payment_years) {
        debt = static_cast<double>(factor * debt);
        debt = static_cast<double>(debt - static_cast<long double>(payment_amount));
        ++payment_years;
    }
    return payment_years;
}

loan::projection_row project_row(double interest_rate, double loan_amount, double payment_amount, int study_years)
{
    const long double factor = yearly_factor(interest_rate);
    double debt = 0.0;
    for (int i = 0; i < study_years; ++i) debt = borrowing_year(factor, debt, loan_amount);
    return {study_years, debt, count_payment_years(factor, debt, payment_amount)};
}

loan::projection_rows project_table(double interest_rate, double loan_amount, double payment_amount)
{
    const long double factor = yearly_factor(interest_rate);
    loan::projection_rows rows{};
    double debt = 0.0;
    for (int i = 0; i < loan::first_study_years - 1; ++i) debt = borrowing_year(factor, debt, loan_amount);
    for (int row = 0; row < loan::table_rows; ++row) {
        debt = borrowing_year(factor, debt, loan_amount);
        rows[static_cast<std::size_t>(row)] = {loan::first_study_years + row, debt,
                                               count_payment_years(factor, debt, payment_amount)};
    }
    return rows;
}

}  // namespace loan_x87
