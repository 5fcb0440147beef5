// The extended arithmetic done the slow, obviously correct way: every
// operation computes its exact result with unbounded integers, then rounds it
// to 64 significant bits, and a store rounds that to a double (53 bits, fewer
// for a subnormal), each time to nearest with ties to even. Shares no code
// with the program's arithmetic; an independent witness on every platform.
#pragma once

#include <string>
#include <vector>

#include "extended.hpp"
#include "projection.hpp"

namespace loan_test {

enum class operation { add, subtract, multiply };

loan::extended reference_add(const loan::extended& a, const loan::extended& b);
loan::extended reference_subtract(const loan::extended& a, loan::extended b);
loan::extended reference_multiply(const loan::extended& a, const loan::extended& b);
// The exact quotient, rounded once to 64 bits.
loan::extended reference_divide(const loan::extended& a, const loan::extended& b);
double reference_to_double(const loan::extended& value);
loan::extended reference_to_extended(double value);

// A row of the projection, every step through the operations above.
loan::projection_row reference_project_row(double interest_rate, double loan_amount, double payment_amount,
                                           int study_years);

// The same row year by year: the balance with the year's interest (in a study
// year after the loan and its interest, in a repayment year before the
// payment) and at the year's end; study years first, then repayment years
// while the balance is positive and below the cap.
struct reference_year {
    double with_interest;
    double balance;
};
std::vector<reference_year> reference_schedule(double interest_rate, double loan_amount, double payment_amount,
                                               int study_years);

// The exact sum of the terms, each added or subtracted, rounded to cents and
// written by the amount rules, all in decimal digits (the exact value of a
// double m * 2^-s is m * 5^s * 10^-s): a witness for the program's binary
// way. One term gives the text of that double. Infinities carry through; a
// NaN, or infinities of both signs, give NAN.
struct signed_term {
    bool subtract;
    double value;
};
std::string reference_amount_text(const std::vector<signed_term>& terms);

}  // namespace loan_test
