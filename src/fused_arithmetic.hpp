// The repayment year on the processor's fused multiply-add: the same bits as
// the extended type (each result rounded to 64 bits, then to a double), decided
// from a double result and its exact error. Where that rounding could land on
// or near a midpoint between two doubles, or a value is zero, subnormal, huge
// or not finite, the integer path of the extended type decides instead. Used
// only where the hardware has the instruction and the compiler keeps double
// arithmetic exact; everywhere else these functions take the integer path.
#pragma once

#include <cfloat>
#include <optional>

#include "extended.hpp"

// Whether this build carries the fused path: never with excess precision
// (FLT_EVAL_METHOD != 0, as on 32-bit x87), with value-changing optimisations,
// or when only portable arithmetic is wanted. x86-64 also checks the processor
// at run time, since its baseline has no fused multiply-add.
#if defined(LOAN_PROJECTION_PORTABLE_ARITHMETIC) || FLT_EVAL_METHOD != 0 || defined(__FAST_MATH__)
#define LOAN_PROJECTION_FUSED_PATH 0
#elif defined(__x86_64__) && defined(__GNUC__)
#define LOAN_PROJECTION_FUSED_PATH 1
#elif (defined(__aarch64__) || defined(__s390x__)) && defined(__FP_FAST_FMA)
#define LOAN_PROJECTION_FUSED_PATH 1
#else
#define LOAN_PROJECTION_FUSED_PATH 0
#endif

namespace loan {

// Whether the projection may take the fused path here: the build carries it
// and the processor has the instruction. Decided once.
bool fused_path_available();

// A 64-bit factor as two doubles, high + low, exactly.
struct fused_factor {
    double high;  // the factor rounded to double
    double low;   // the factor minus high, exact
    extended exact;
};

// Nothing for a factor outside the range where the splitting and the error
// terms are exact (not finite, or beyond 2^+-500).
std::optional<fused_factor> fused_factor_of(const extended& factor);

// to_double(multiply(factor.exact, to_extended(debt))).
double fused_multiply(const fused_factor& factor, double debt);
// to_double(subtract(to_extended(debt), to_extended(payment))).
double fused_subtract(double debt, double payment);

// Whether the fused path settles this repayment year by itself, without the
// integer path; false wherever the fused path is not compiled. For tests and
// benchmarks that watch how often the fallback runs.
bool fused_year_decided(const fused_factor& factor, double debt, double payment);

// The repayment loop: while the debt is positive and fewer than max_years
// have run, a year's interest, then the payment. Returns the years run.
int fused_payment_years(const fused_factor& factor, double debt, double payment, int max_years);

}  // namespace loan
