// The projection's years on the processor's fused multiply-add: the same bits
// as the integer path (each result rounded to 64 bits, then to a double),
// decided from a double result and a bound on its error. Where the rounding
// could land on or near a midpoint between two doubles, or a value is zero,
// subnormal, huge or not finite, the integer path does that year instead.
// Only where the hardware has the instruction and the compiler keeps double
// arithmetic exact; elsewhere fused_path_available() is false.
#pragma once

#include <cstdint>
#include <optional>

#include "double_format.hpp"
#include "integer_path.hpp"
#include "projection_algorithm.hpp"

// Whether this build carries the fused path: only where double operations
// round once, and the compiler can emit fused multiply-add. x86-64 also checks
// the processor at run time, since its baseline has no fused multiply-add.
#if !LOAN_PROJECTION_DOUBLE_OPERATIONS_ROUND_ONCE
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

// The exponent fields from lowest to lowest + span.
struct exponent_window {
    std::uint32_t lowest;
    std::uint32_t span;
};

// A row's terms in the form the fused path takes.
struct fused_terms {
    double factor_high;  // the 64-bit factor rounded to double
    double factor_low;   // the factor minus factor_high, exactly
    double loan;
    double payment;
    // The exponent fields of debts whose exact sum with the loan, or
    // difference with the payment, has at most 64 bits, within the range
    // where the fused path's error terms are exact.
    exponent_window loan_window;
    exponent_window payment_window;
    integer_terms exact;  // for the years the integer path does
};

// Nothing for a factor outside the range where the splitting and the error
// terms are exact (not finite, or beyond 2^+-500).
std::optional<fused_terms> fused_terms_of(const integer_terms& exact);

// The choice of path: the fused terms where this machine has the fused path
// and the factor suits it; nothing otherwise, and the integer path does the
// years.
std::optional<fused_terms> usable_fused_terms(const integer_terms& exact);

// table_of on the fused path; call only where fused_path_available().
projection_rows fused_table(const fused_terms& terms);

// count_repayment_periods on the fused path, ending where the cap is certain, for
// a cap other than the table's; call only where fused_path_available().
int fused_payment_years_up_to(const fused_terms& terms, double debt, int cap);

}  // namespace loan
