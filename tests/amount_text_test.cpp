// Amount texts. Expected texts were worked out by hand or with exact rational
// arithmetic, never with the program's own code.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "amount_text.hpp"

namespace {

struct text_row {
    double value;
    const char* text;
};

void expect_texts(const std::vector<text_row>& rows)
{
    for (const text_row& r : rows) {
        EXPECT_EQ(loan::amount_text(r.value).view(), r.text) << std::hexfloat << r.value;
    }
}

TEST(amount_text, rounds_the_exact_binary_value_to_cents)
{
    expect_texts({
        // Exact halves go to the even cent.
        {0.125, "0.12"},
        {0.375, "0.38"},
        {1000.125, "1000.12"},
        {5000.625, "5000.62"},
        {90512.625, "90512.62"},
        // Decimal inputs round by the double actually stored.
        {2.675, "2.67"},
        {0.005, "0.01"},
        {0.0049, "0.00"},
        {9.995, "9.99"},
        {9.999, "10.00"},
        {99.995, "100.00"},
        {0.5, "0.50"},
        {123456.789, "123456.79"},
        // Zero and small negatives that round to zero carry no sign.
        {0.0, "0.00"},
        {-0.0, "0.00"},
        {-0.004, "0.00"},
        {-0.006, "-0.01"},
        {-1234.5678, "-1234.57"},
        {std::numeric_limits<double>::denorm_min(), "0.00"},
        {-std::numeric_limits<double>::denorm_min(), "0.00"},
        {0x1p-10, "0.00"},
        {4503599627370495.5, "4503599627370495.50"},
        // The largest doubles below 10^19 are still exact.
        {9223372036854775808.0, "9223372036854775808.00"},
        {9999999999999997952.0, "9999999999999997952.00"},
        {1e17, "100000000000000000.00"},
        {1e18, "1000000000000000000.00"},
    });
}

TEST(amount_text, large_magnitudes_keep_about_twenty_digits)
{
    expect_texts({
        {1e19, "10000000000000000000.00"},
        {1.8e19, "18000000000000000000.00"},
        {18446744073709551616.0, "18446744073709551620.00"},
        {1e20, "100000000000000000000.00"},
        {1e23, "99999999999999991610000.00"},
        {1e25, "10000000000000000906000000.00"},
        {123456789012345678901234.0, "123456789012345685800000.00"},
        {1e38, "99999999999999997750000000000000000000.00"},
        // 39 integer digits leave room for one decimal, 40 for none.
        {1e39, "999999999999999939700000000000000000000.0"},
        {9.99e38, "998999999999999973200000000000000000000.0"},
        // 2^130 has 40 integer digits: no decimals, the text ends in the point.
        {0x1p130, "1361129467683753854000000000000000000000."},
        {1e40, "1.000000000000000030400000000000000000000e+40"},
        // Where the decimal exponent estimated from the binary one is closest to
        // a wrong floor: one less in the estimate would keep another digit here.
        {0x1p681, "1.003291302022623731000000000000000000000e+205"},
        {0x1p877, "1.007641851683931821000000000000000000000e+264"},
        {-1e40, "-1.000000000000000030400000000000000000000e+40"},
        {1e41, "1.000000000000000006200000000000000000000e+41"},
        {std::numeric_limits<double>::max(), "1.797693134862315708100000000000000000000e+308"},
        {std::numeric_limits<double>::infinity(), "+INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::numeric_limits<double>::quiet_NaN(), "+NAN"},
        {-std::numeric_limits<double>::quiet_NaN(), "-NAN"},
    });
}

}  // namespace

namespace {

TEST(amount_text, decimal_exponent_of_a_power_of_two)
{
    // Over its range e * log10(2) stays more than 4e-4 away from a whole
    // number, so the floating-point product is a safe independent witness.
    for (int e = -1650; e <= 1650; ++e) {
        ASSERT_EQ(loan::floor_log10_pow2(e), static_cast<int>(std::floor(e * std::log10(2.0)))) << e;
    }
}

}  // namespace
