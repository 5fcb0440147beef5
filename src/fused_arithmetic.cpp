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
double integer_multiply(const extended& factor, double debt) { return to_double(multiply(factor, to_extended(debt))); }

double integer_subtract(double debt, double payment)
{
    return to_double(subtract(to_extended(debt), to_extended(payment)));
}

// A factor is split only within these binary exponents, so that its low part
// and every error term below stay far from the subnormal range.
constexpr int factor_exponent_limit = 500;

#if LOAN_PROJECTION_FUSED_PATH

// A double result of the fast path, and whether it is the right one.
struct fast_result {
    double value;
    bool decided;
};

// Results within 2^-899 .. 2^977 (in magnitude): no error term underflows and
// nothing overflows. Zeros, subnormals, infinities and NaN fall outside.
constexpr std::uint64_t lowest_safe_bits = std::uint64_t{124} << double_format::fraction_bits;
constexpr std::uint64_t highest_safe_bits = (std::uint64_t{2001} << double_format::fraction_bits) - 1;
// c is the exact result x rounded once to double, or next to it, and residual
// approximates x - c to within about 2^-49 of a unit in c's last place.
// Rounding x to 64 bits moves it by at most 2^-11 of half a unit; if x lies
// that much, and a margin more, inside the half unit around c, rounding the
// 64-bit value to double gives c. Adding the residual, enlarged by that much,
// to c and seeing c come back tests exactly that, on whichever side of c the
// residual lies, also below a power of two where the doubles are twice as
// close. About 1 result in 2,000 fails the test and goes to the integer path.
constexpr double residual_scale = 1 + 0x1p-11 + 0x1p-21;

inline bool in_safe_range(double c)
{
    const std::uint64_t magnitude = double_format::bits_of(c) & ~double_format::sign_bit;
    return magnitude - lowest_safe_bits <= highest_safe_bits - lowest_safe_bits;
}

LOAN_PROJECTION_FUSED_TARGET inline bool decides(double c, double residual)
{
    return in_safe_range(c) && c + residual * residual_scale == c;
}

// factor * debt = high * debt + low * debt exactly. The fused multiply-add
// gives the double nearest high * debt + RN(low * debt) in one rounding, and
// the exact errors of the two products give the residual.
LOAN_PROJECTION_FUSED_TARGET inline fast_result multiply_fast(const fused_factor& factor, double debt)
{
    const double low_product = factor.low * debt;
    const double c = std::fma(factor.high, debt, low_product);
    const double high_product = factor.high * debt;
    const double high_error = std::fma(factor.high, debt, -high_product);
    const double low_error = std::fma(factor.low, debt, -low_product);
    // high_product - c is exact: the two lie within a factor of two.
    const double residual = ((high_product - c) + high_error) + (low_product + low_error);
    return {c, decides(c, residual)};
}

// Half a unit in the last place of a normal double c (of the binade above).
inline double half_unit(double c)
{
    using namespace double_format;
    return std::bit_cast<double>((bits_of(c) & infinity_bits) - (std::uint64_t{significand_bits} << fraction_bits));
}

// The difference and its exact error by Knuth's two-sum. An error of exactly
// half a unit is a tie that rounding to 64 bits leaves as it is (the exact
// difference has 54 bits), so c, which the subtraction rounded to even, is
// right. Such ties are common: amounts in cents often differ in a few low bits.
LOAN_PROJECTION_FUSED_TARGET inline fast_result subtract_fast(double debt, double payment)
{
    const double c = debt - payment;
    const double back = c - debt;
    const double error = (debt - (c - back)) - (payment + back);
    return {c, decides(c, error) || (in_safe_range(c) && std::fabs(error) == half_unit(c))};
}

// Kept out of the loop so that the loop stays small.
[[gnu::noinline]] double integer_repayment_year(const extended& factor, double debt, double payment)
{
    return integer_subtract(integer_multiply(factor, debt), payment);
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
    const fast_result product = multiply_fast(factor, debt);
    return product.decided ? product.value : integer_multiply(factor.exact, debt);
}

LOAN_PROJECTION_FUSED_TARGET double fused_subtract(double debt, double payment)
{
    const fast_result difference = subtract_fast(debt, payment);
    return difference.decided ? difference.value : integer_subtract(debt, payment);
}

LOAN_PROJECTION_FUSED_TARGET bool fused_year_decided(const fused_factor& factor, double debt, double payment)
{
    const fast_result with_interest = multiply_fast(factor, debt);
    return with_interest.decided && subtract_fast(with_interest.value, payment).decided;
}

LOAN_PROJECTION_FUSED_TARGET int fused_payment_years(const fused_factor& factor, double debt, double payment,
                                                     int max_years)
{
    int years = 0;
    while (debt > 0 && years < max_years) {
        // One test for the whole year: should either step be undecided, the
        // integer path does the year again from the start.
        const fast_result with_interest = multiply_fast(factor, debt);
        const fast_result paid = subtract_fast(with_interest.value, payment);
        debt =
            (with_interest.decided & paid.decided) ? paid.value : integer_repayment_year(factor.exact, debt, payment);
        ++years;
    }
    return years;
}

#else

double fused_multiply(const fused_factor& factor, double debt) { return integer_multiply(factor.exact, debt); }

double fused_subtract(double debt, double payment) { return integer_subtract(debt, payment); }

bool fused_year_decided(const fused_factor& /*factor*/, double /*debt*/, double /*payment*/) { return false; }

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
