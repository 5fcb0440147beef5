// Entry points for the tests and the benchmarks, which hold the arithmetic
// paths against each other and against independent references, one step or
// one loop at a time. The program itself calls none of them.
#pragma once

#include "fused_arithmetic.hpp"
#include "integer_path.hpp"
#include "projection_algorithm.hpp"

namespace loan::testing {

enum class arithmetic_path { integer, fused };

// project_table by the path given; where this machine has no fused path the
// fused one is the integer path again.
projection_rows project_table_by(arithmetic_path path, double interest_rate, double loan_amount, double payment_amount);

// The repayment years of a row from its graduation debt, by the path given.
int payment_years_by(arithmetic_path path, double interest_rate, double debt, double payment_amount, repayment_end end);

// Single steps of the fused path, each with its fallback to the integer path,
// and the fused repayment loop. Where the build has no fused path they run
// the integer path.
double fused_interest(const fused_terms& terms, double debt);  // the factor times debt, stored
double fused_payment(const fused_terms& terms, double debt);   // debt - the payment, stored
double fused_borrowing_year(const fused_terms& terms, double debt);
double fused_repayment_year(const fused_terms& terms, double debt);
int fused_payment_years(const fused_terms& terms, double debt, repayment_end end);

// Whether the fused path settles a year by itself, without the integer path;
// false where the build has no fused path.
bool fused_borrowing_year_decided(const fused_terms& terms, double debt);
bool fused_repayment_year_decided(const fused_terms& terms, double debt);

}  // namespace loan::testing
