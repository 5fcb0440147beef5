// The projection's years in the extended type's integer arithmetic: the same
// bits on every platform, the arithmetic every faster path reproduces and falls
// back on. Each operation rounds to 64 bits and each assignment to a double.
// Works on doubles in and out, as the loops of projection_algorithm do.
#pragma once

#include "extended.hpp"

namespace loan {

// 0.01 * interest_rate rounded to 64 bits; 0.01 is the double nearest one
// hundredth, not the extended value nearest it.
inline extended yearly_rate(double interest_rate) { return multiply(to_extended(0.01), to_extended(interest_rate)); }

// 1 + 0.01 * interest_rate, both steps rounded to 64 bits. The factor depends
// only on the rate, so forming it once gives the same bits as forming it
// afresh at every use.
inline extended yearly_factor(double interest_rate) { return add(yearly_rate(interest_rate), to_extended(1.0)); }

// What a row's years need, converted once.
struct integer_terms {
    extended factor;
    extended loan;
    extended payment;
};

inline integer_terms integer_terms_of(double interest_rate, double loan_amount, double payment_amount)
{
    return {yearly_factor(interest_rate), to_extended(loan_amount), to_extended(payment_amount)};
}

// A study year: the year's loan is added, then the whole balance earns a
// year's interest; the result is stored as a double.
inline double integer_borrowing_year(const integer_terms& terms, double debt)
{
    return to_double(multiply(terms.factor, add(to_extended(debt), terms.loan)));
}

// A study year without interest (the page's plans that charge it from
// graduation or from the first payment): the year's loan is added, and the
// sum stored as a double.
inline double integer_loan_year(const integer_terms& terms, double debt)
{
    return to_double(add(to_extended(debt), terms.loan));
}

// A period's interest, stored as a double: the first half of the console's
// repayment year, and in the page's plans any period's interest (a month's or
// a year's, in study, grace or repayment).
inline double integer_interest_period(const integer_terms& terms, double debt)
{
    return to_double(multiply(terms.factor, to_extended(debt)));
}

// The second half: the whole payment taken off the stored interest.
inline double integer_payment(const integer_terms& terms, double with_interest)
{
    return to_double(subtract(to_extended(with_interest), terms.payment));
}

// A repayment year: the year's interest, then the whole payment, each result
// stored as a double. The stored interest stays in extended form between the
// two steps (the same value), which keeps the chain of operations short.
inline double integer_repayment_year(const integer_terms& terms, double debt)
{
    const extended with_interest = round_to_double_precision(multiply(terms.factor, to_extended(debt)));
    return to_double(subtract(with_interest, terms.payment));
}

}  // namespace loan
