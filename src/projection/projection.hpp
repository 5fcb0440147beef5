// The debt projection: what is owed at graduation and how many whole repayment
// years bring the debt to zero or below, capped at max_payment_years. Pure
// computation on doubles; every operation is done with a 64-bit significand and
// each assignment rounds to double, the same bits on every platform. Inputs are
// not validated beyond the rate's sign: infinities carry through, nothing is
// reported.
#pragma once

#include "projection_algorithm.hpp"

namespace loan {

// The rows for 4 to 10 years of study, on the fastest arithmetic this machine
// has. The rate is zero or positive (negative zero included).
projection_rows project_table(double interest_rate, double loan_amount, double payment_amount);

}  // namespace loan
