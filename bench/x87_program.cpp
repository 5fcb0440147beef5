// The table of the program, served by the x87 peer: linked in place of
// src/projection.cpp, it makes loan-projection-x87, the same program with
// native long double arithmetic. The dialogue needs nothing else of the unit.
#include "x87_projection.hpp"

namespace loan {

projection_rows project_table(double interest_rate, double loan_amount, double payment_amount)
{
    return loan_x87::project_table(interest_rate, loan_amount, payment_amount);
}

}  // namespace loan
