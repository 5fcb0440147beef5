#include "fused_arithmetic.hpp"

#include <cmath>
#include <cstdint>

#include "double_format.hpp"

// On x86-64 the fused functions are compiled for processors with the
// instruction, and entered only after fused_path_available() has seen it.
#if LOAN_PROJECTION_FUSED_PATH && defined(__x86_64__)
#define LOAN_PROJECTION_FUSED_TARGET __attribute__((target("fma")))
#else
#define LOAN_PROJECTION_FUSED_TARGET
#endif

namespace loan {

namespace {

// The integer path: the reference the fused path reproduces, and its fallback.
double integer_multiply(const extended& factor, double debt)
{
    return to_double(multiply(factor, to_extended(debt)));
}

double integer_subtract(double debt, double payment)
{
    return to_double(subtract(to_extended(debt), to_extended(payment)));
}

// A factor is split only within these binary exponents, so that its low part
// and every error term below stay far from the subnormal range.
constexpr int factor_exponent_limit = 500;

#if LOAN_PROJECTION_FUSED_PATH

// c is the exact result x rounded once to double, or near it, and residual
// approximates x - c to within about 2^-50 units of c's last place. Rounding x
// to 64 bits moves it by at most half a 64-bit unit, 2^-12 of a double's; if x
// stays that far and a margin more inside the half unit around c, rounding the
// 64-bit value to double gives c, so c is the answer. Otherwise (rarely) the
// integer path decides.
constexpr double residual_limit = 0.5 - 0x1p-12 - 0x1p-40;
// Results within 2^-899 .. 2^977: no error term underflows, nothing overflows.
constexpr int lowest_safe_field = 124;
constexpr int highest_safe_field = 2000;

LOAN_PROJECTION_FUSED_TARGET inline bool decides(double c, double residual)
{
    using namespace double_format;
    const std::uint64_t bits = bits_of(c);
    const int field = exponent_field(bits);
    if (field < lowest_safe_field || field > highest_safe_field) return false;
    // Below a power of two the doubles are twice as close: the integer path.
    if (residual < 0 && (bits & fraction_mask) == 0) return false;
    const double unit = std::bit_cast<double>(static_cast<std::uint64_t>(field - fraction_bits) << fraction_bits);
    return std::fabs(residual) < unit * residual_limit;
}

// factor * debt = high * debt + low * debt exactly. The fused multiply-add
// gives the double nearest high * debt + RN(low * debt) in one rounding, and
// the exact errors of the two products give the residual.
LOAN_PROJECTION_FUSED_TARGET inline double multiply_fast(const fused_factor& factor, double debt)
{
    const double low_product = factor.low * debt;
    const double c = std::fma(factor.high, debt, low_product);
    const double high_product = factor.high * debt;
    const double high_error = std::fma(factor.high, debt, -high_product);
    const double low_error = std::fma(factor.low, debt, -low_product);
    // high_product - c is exact: the two lie within a factor of two.
    const double residual = ((high_product - c) + high_error) + (low_product + low_error);
    if (decides(c, residual)) return c;
    return integer_multiply(factor.exact, debt);
}

// The difference and its exact error by Knuth's two-sum.
LOAN_PROJECTION_FUSED_TARGET inline double subtract_fast(double debt, double payment)
{
    const double c = debt - payment;
    const double back = c - debt;
    const double error = (debt - (c - back)) - (payment + back);
    if (decides(c, error)) return c;
    return integer_subtract(debt, payment);
}

#endif

}  // namespace

bool fused_path_available()
{
#if LOAN_PROJECTION_FUSED_PATH && defined(__x86_64__)
    static const bool processor_has_it = __builtin_cpu_supports("fma") != 0;
    return processor_has_it;
#else
    return LOAN_PROJECTION_FUSED_PATH != 0;
#endif
}

std::optional<fused_factor> fused_factor_of(const extended& factor)
{
    if (factor.kind != extended_class::finite || factor.exponent < -factor_exponent_limit ||
        factor.exponent > factor_exponent_limit) {
        return std::nullopt;
    }
    const double high = to_double(factor);
    // The factor has 64 bits and high its top 53, rounded: the rest fits a double.
    const double low = to_double(subtract(factor, to_extended(high)));
    return fused_factor{high, low, factor};
}

#if LOAN_PROJECTION_FUSED_PATH

LOAN_PROJECTION_FUSED_TARGET double fused_multiply(const fused_factor& factor, double debt)
{
    return multiply_fast(factor, debt);
}

LOAN_PROJECTION_FUSED_TARGET double fused_subtract(double debt, double payment) { return subtract_fast(debt, payment); }

LOAN_PROJECTION_FUSED_TARGET int fused_payment_years(const fused_factor& factor, double debt, double payment,
                                                     int max_years)
{
    int years = 0;
    while (debt > 0 && years < max_years) {
        debt = subtract_fast(multiply_fast(factor, debt), payment);
        ++years;
    }
    return years;
}

#else

double fused_multiply(const fused_factor& factor, double debt) { return integer_multiply(factor.exact, debt); }

double fused_subtract(double debt, double payment) { return integer_subtract(debt, payment); }

int fused_payment_years(const fused_factor& factor, double debt, double payment, int max_years)
{
    int years = 0;
    while (debt > 0 && years < max_years) {
        debt = integer_subtract(integer_multiply(factor.exact, debt), payment);
        ++years;
    }
    return years;
}

#endif

}  // namespace loan
