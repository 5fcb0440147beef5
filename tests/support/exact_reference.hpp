// The extended arithmetic done the slow, obviously correct way: every
// operation computes its exact result with unbounded integers, then rounds it
// to 64 significant bits, and a store rounds that to a double (53 bits, fewer
// for a subnormal), each time to nearest with ties to even. Shares no code
// with the program's arithmetic; an independent witness on every platform.
#pragma once

#include "extended.hpp"
#include "projection.hpp"

namespace loan_test {

enum class operation { add, subtract, multiply };

loan::extended reference_add(const loan::extended& a, const loan::extended& b);
loan::extended reference_subtract(const loan::extended& a, loan::extended b);
loan::extended reference_multiply(const loan::extended& a, const loan::extended& b);
double reference_to_double(const loan::extended& value);
loan::extended reference_to_extended(double value);

// A row of the projection, every step through the operations above.
loan::projection_row reference_project_row(double interest_rate, double loan_amount, double payment_amount,
                                           int study_years);

}  // namespace loan_test
