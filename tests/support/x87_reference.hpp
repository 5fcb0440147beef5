// The x87 80-bit long double as a second, hardware witness, for builds where
// long double has a 64-bit significand (x86 Linux and Windows): each operation
// at 64-bit precision, each store to a double rounding again, as the program
// does in software. LOAN_PROJECTION_HAVE_X87 says whether a build has it.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "exact_reference.hpp"
#include "extended.hpp"
#include "projection.hpp"

#if LDBL_MANT_DIG == 64
#define LOAN_PROJECTION_HAVE_X87 1

namespace loan_test {

inline long double to_long_double(const loan::extended& e)
{
    long double v = 0.0L;
    switch (e.kind) {
    case loan::extended_class::zero:
        break;
    case loan::extended_class::infinite:
        v = std::numeric_limits<long double>::infinity();
        break;
    case loan::extended_class::nan:
        v = std::numeric_limits<long double>::quiet_NaN();
        break;
    case loan::extended_class::finite:
        v = std::ldexp(static_cast<long double>(e.significand), e.exponent - 63);
        break;
    }
    return e.negative ? -v : v;
}

// The unit can be set to round at 53 bits (as some systems leave it); the
// witness is meaningless then.
inline bool x87_precision_is_64_bits()
{
    volatile long double one = 1.0L;
    volatile long double tiny = 0x1p-62L;
    const long double sum = one + tiny;
    return sum != one;
}

struct x87_result {
    long double value;  // rounded to 64 bits
    double stored;      // then to a double
};

inline x87_result x87_operation(const loan::extended& a, const loan::extended& b, operation op)
{
    // volatile forces every intermediate through memory in its declared
    // format, so the compiler can neither keep more precision nor fold anything.
    volatile long double x = to_long_double(a);
    volatile long double y = to_long_double(b);
    volatile long double result = 0.0L;
    switch (op) {
    case operation::add:
        result = x + y;
        break;
    case operation::subtract:
        result = x - y;
        break;
    case operation::multiply:
        result = x * y;
        break;
    }
    volatile double stored = static_cast<double>(result);
    return {result, stored};
}

// a / divisor: every divisor below 2^32 is exact in a long double.
inline x87_result x87_divide(const loan::extended& a, std::uint32_t divisor)
{
    volatile long double x = to_long_double(a);
    volatile long double y = static_cast<long double>(divisor);
    volatile long double result = x / y;
    volatile double stored = static_cast<double>(result);
    return {result, stored};
}

inline loan::projection_row x87_project_row(double interest_rate, double loan_amount, double payment_amount,
                                            int study_years)
{
    volatile long double factor = static_cast<long double>(0.01) * static_cast<long double>(interest_rate);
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
