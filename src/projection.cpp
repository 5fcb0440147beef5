#include "projection.hpp"

namespace loan {

extended yearly_factor(double interest_rate)
{
    const extended percent = to_extended(0.01);
    return add(multiply(percent, to_extended(interest_rate)), to_extended(1.0));
}

projection_row project_row(double interest_rate, double loan_amount, double payment_amount,
                           int study_years)
{
    // The factor depends only on the rate, so forming it once per row gives the
    // same bits as forming it afresh at every use.
    const extended factor = yearly_factor(interest_rate);
    const extended loan = to_extended(loan_amount);
    const extended payment = to_extended(payment_amount);

    // The debt is a double between steps: each assignment rounds the 64-bit
    // result once more, to 53 bits.
    double graduation_debt = +0.0;
    for (int i = 0; i < study_years; ++i) {
        graduation_debt = to_double(multiply(factor, add(to_extended(graduation_debt), loan)));
    }

    // The balance holds a double's value at every step, kept in extended form
    // so that the loop does not convert back and forth.
    extended debt = to_extended(graduation_debt);
    int payment_years = 0;
    while (is_positive(debt) && payment_years < max_payment_years) {
        debt = round_to_double_precision(multiply(factor, debt));
        debt = round_to_double_precision(subtract(debt, payment));
        ++payment_years;
    }
    return {study_years, graduation_debt, payment_years};
}

}  // namespace loan
