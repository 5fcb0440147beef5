// Padding and whole rows, with the exact bytes of each line.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "projection_table.hpp"

namespace {

TEST(projection_table, fields_are_right_aligned_and_grow)
{
    struct row {
        loan::projection_row values;
        const char* line;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const row rows[] = {
        {{4, 4525.63125, 13}, "     4             4525.63             13"},
        {{5, 123456.789, 100}, "     5           123456.79            100"},
        {{10, 0.0, 0}, "    10                0.00              0"},
        {{-5, -0.006, -1}, "    -5               -0.01             -1"},
        // A text longer than its field is written whole and moves the rest right.
        {{10, 1e25, 100}, "    1010000000000000000906000000.00            100"},
        {{4, -1e308, 100}, "     4-1.000000000000000011000000000000000000000e+308            100"},
        {{123456, 1.0, 1234567}, "123456                1.00        1234567"},
        {{INT_MIN, -inf, INT_MAX}, "-2147483648                -INF     2147483647"},
        {{4, inf, 100}, "     4                +INF            100"},
    };
    for (const row& r : rows) EXPECT_EQ(loan::row_text(r.values).view(), r.line);
}

}  // namespace
