// The projection computed with the x87 80-bit long double, for builds where
// long double has a 64-bit significand: an independent reference for tests and
// benchmarks. Each operation runs at 64-bit precision; each store to a double
// rounds again, as the program does in software.
#pragma once

#include <cfloat>

#include "projection.hpp"

#if LDBL_MANT_DIG == 64
#define LOAN_PROJECTION_HAVE_X87 1

namespace loan_test {

inline loan::projection_row x87_project_row(double interest_rate, double loan_amount,
                                            double payment_amount, int study_years)
{
    // volatile forces every intermediate through memory in its declared format,
    // so the compiler can neither keep more precision nor fold anything.
    volatile long double factor = 0.01L;
    factor = static_cast<long double>(0.01) * static_cast<long double>(interest_rate);
    factor = factor + 1.0L;
    volatile double graduation_debt = 0.0;
    for (int i = 0; i < study_years; ++i) {
        volatile long double sum = static_cast<long double>(graduation_debt) + loan_amount;
        graduation_debt = static_cast<double>(factor * sum);
    }
    volatile double debt = graduation_debt;
    int payment_years = 0;
    while (debt > 0 && payment_years < loan::max_payment_years) {
        debt = static_cast<double>(factor * static_cast<long double>(debt));
        debt = static_cast<double>(static_cast<long double>(debt) - payment_amount);
        ++payment_years;
    }
    return {study_years, graduation_debt, payment_years};
}

}  // namespace loan_test
#endif
