// Padding and whole rows, with the exact bytes of each line.
#include <gtest/gtest.h>

#include <string>

#include "amount_text.hpp"
#include "projection_table.hpp"

namespace {

TEST(projection_table, fields_are_right_aligned_and_grow)
{
    struct row {
        std::string text;
        std::size_t width;
        const char* padded;
    };
    const row rows[] = {
        {loan::amount_text(123456.789), loan::graduation_debt_width, "           123456.79"},
        {loan::whole_number_text(4), loan::study_years_width, "     4"},
        {loan::whole_number_text(100), loan::payment_years_width, "            100"},
        {loan::whole_number_text(-5), loan::study_years_width, "    -5"},
        {loan::whole_number_text(0), 1, "0"},
        {loan::amount_text(1e25), loan::graduation_debt_width, "10000000000000000906000000.00"},
        {"+INF", loan::graduation_debt_width, "                +INF"},
    };
    for (const row& r : rows) EXPECT_EQ(loan::right_aligned(r.text, r.width), r.padded);
}

TEST(projection_table, writes_heading_rule_and_rows_with_crlf)
{
    std::string written;
    loan::byte_writer out(
        [&written](std::span<const char> bytes) {
            written.append(bytes.data(), bytes.size());
            return 0;
        },
        loan::output_grouping::by_line);
    loan::write_table_start(out);
    loan::write_row(out, {4, 4525.63125, 13});
    loan::write_row(out, {10, 1e25, 100});
    EXPECT_EQ(written,
              "\r\n"
              " Study Years   Graduation Debt  Payment Years \r\n"
              "----------------------------------------------\r\n"
              "     4             4525.63             13\r\n"
              "    1010000000000000000906000000.00            100\r\n");
}

}  // namespace
