/*
 * Works out the yearly factor once per table and gives the shared table loop two steps, each
 * turning one year's debt into the next, rounded to double.
 */
#include "x87_projection.hpp"

namespace loan_x87 {

long double yearly_factor(double interest_rate) { return static_cast<long double>(0.01) * interest_rate + 1.0L; }

double borrowing_year(long double factor, double debt, double loan_amount)
{
    // The cast keeps the sum in long double, so only the final product is rounded to double.
    return static_cast<double>(factor * (debt + static_cast<long double>(loan_amount)));
}

double repayment_year(long double factor, double debt, double payment_amount)
{
    // Rounded to double before the payment comes off; merging the two lines would drop a rounding
    // and could change last digits.
    const double with_interest = static_cast<double>(factor * debt);
    return static_cast<double>(with_interest - static_cast<long double>(payment_amount));
}

loan::projection_rows project_table(double interest_rate, double loan_amount, double payment_amount)
{
    const long double factor = yearly_factor(interest_rate);
    return loan::table_of(
        [factor, loan_amount](double debt) { return borrowing_year(factor, debt, loan_amount); },
        [factor, payment_amount](double debt) { return repayment_year(factor, debt, payment_amount); });
}

}  // namespace loan_x87
