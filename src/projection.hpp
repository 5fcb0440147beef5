// The debt projection for one length of study: what is owed at graduation and
// how many whole repayment years bring the debt to zero or below, capped at
// max_payment_years. Pure computation on doubles; every operation is done in the
// 64-bit-significand extended type and each assignment rounds to double. Inputs
// are not validated: infinities carry through, nothing is reported.
#pragma once

#include "extended.hpp"

namespace loan {

inline constexpr int max_payment_years = 100;

struct projection_row {
    int study_years;
    double graduation_debt;
    int payment_years;
};

// 1 + 0.01 * interest_rate, both steps rounded to 64 bits; 0.01 is the double
// nearest one hundredth, not the extended value nearest it.
extended yearly_factor(double interest_rate);

projection_row project_row(double interest_rate, double loan_amount, double payment_amount,
                           int study_years);

}  // namespace loan
