#include "extended.hpp"

namespace loan {

namespace {

using detail::top_bit;

extended special(extended_class kind, bool negative)
{
    extended e;
    e.kind = kind;
    e.negative = negative;
    return e;
}

// The result of an invalid operation: the x87 unit's default NaN is negative.
extended invalid_operation() { return special(extended_class::nan, true); }

// A NaN operand passes through with its sign; the first wins when both are NaN.
extended nan_operand(extended a, extended b) { return a.kind == extended_class::nan ? a : b; }

}  // namespace

namespace detail {

// Zero, subnormal, infinity or NaN.
extended to_extended_rare(double value)
{
    using namespace double_format;
    const std::uint64_t bits = bits_of(value);
    const bool negative = is_negative(bits);
    const std::uint64_t fraction = bits & fraction_mask;
    if (exponent_field(bits) == exponent_field_mask) {
        return special(fraction == 0 ? extended_class::infinite : extended_class::nan, negative);
    }
    if (fraction == 0) return special(extended_class::zero, negative);
    // A subnormal, fraction * 2^lowest_bit_exponent, normalised.
    const int lz = std::countl_zero(fraction);
    return {fraction << lz, lowest_bit_exponent + 63 - lz, negative, extended_class::finite};
}

// At least one operand is zero, infinite or NaN.
extended add_rare(extended a, extended b)
{
    using enum extended_class;
    if (a.kind == nan || b.kind == nan) return nan_operand(a, b);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == infinite && b.kind == infinite && a.negative != b.negative) return invalid_operation();
        return a.kind == infinite ? a : b;
    }
    if (a.kind == zero && b.kind == zero) return special(zero, a.negative && b.negative);
    return a.kind == zero ? b : a;
}

// At least one operand is zero, infinite or NaN.
extended multiply_rare(extended a, extended b)
{
    using enum extended_class;
    const bool negative = a.negative != b.negative;
    if (a.kind == nan || b.kind == nan) return nan_operand(a, b);
    if (a.kind == infinite || b.kind == infinite) {
        if (a.kind == zero || b.kind == zero) return invalid_operation();
        return special(infinite, negative);
    }
    return special(zero, negative);
}

double special_to_double(extended value)
{
    using namespace double_format;
    assert(value.kind != extended_class::finite);
    const std::uint64_t sign = value.negative ? sign_bit : 0;
    if (value.kind == extended_class::infinite) return std::bit_cast<double>(sign | infinity_bits);
    if (value.kind == extended_class::nan) return std::bit_cast<double>(sign | quiet_nan_bits);
    return std::bit_cast<double>(sign);
}

}  // namespace detail

}  // namespace loan
