// The projection with the x87 unit's 80-bit long double doing the arithmetic:
// the peer that the software arithmetic is measured against. The same loops as
// the program (projection_algorithm), each operation in long double at 64-bit
// precision, each assignment to a double. x86 only, for benchmarks; never
// shipped.
#pragma once

#include <cfloat>

#include "projection_algorithm.hpp"

#if LDBL_MANT_DIG != 64
#error "the x87 peer needs a long double with a 64-bit significand"
#endif

namespace loan_x87 {

// 1 + 0.01 * rate in two 64-bit roundings; 0.01 is the double constant.
long double yearly_factor(double interest_rate);
double borrowing_year(long double factor, double debt, double loan_amount);
double repayment_year(long double factor, double debt, double payment_amount);

loan::projection_rows project_table(double interest_rate, double loan_amount, double payment_amount);

}  // namespace loan_x87
