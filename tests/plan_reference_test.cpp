// The plan reference held to values worked out apart from it: by hand, by
// tools/plan_cases.py in exact fractions, and, where the plan is the console's
// model (one payment a year, interest from the loan, no grace), by the exact
// reference's own yearly schedule and figures. (Its division is the exact
// reference's, which extended_test holds to hand-worked quotients and the
// x87 unit.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bits.hpp"
#include "exact_reference.hpp"
#include "plan_reference.hpp"
#include "reference_figures.hpp"
#include "test_scale.hpp"

namespace {

using loan::extended;
using loan::extended_class;
using loan_test::bits_of;
using loan_test::interest_kind;
using loan_test::interest_start;
using loan_test::plan_course;
using loan_test::plan_inputs;
using loan_test::plan_options;
using loan_test::plan_outcome;
using loan_test::plan_row;
using loan_test::reference_amount_text;

constexpr double infinity = std::numeric_limits<double>::infinity();

// Takes the sign first, while the aggregate puts it after significand and exponent. The value is
// significand * 2^(exponent - 63), so 0x8000000000000000 with exponent 0 is exactly 1, and the
// same significand with exponent 1 is 2.
extended finite(bool negative, std::uint64_t significand, std::int32_t exponent)
{
    return {significand, exponent, negative, extended_class::finite};
}

// A sum of one positive term, so a single stored double goes through the same exact decimal
// rounding as the totals: a stored 4751.9128125 reads "4751.91".
std::string text_of(double value) { return reference_amount_text({{false, value}}); }

// For failure messages. The stream switches to hex for the significand and back to decimal for the
// exponent, since the base stays set between insertions; without std::dec an exponent of 989 would
// print as 3dd.
std::string describe(const extended& e)
{
    std::ostringstream text;
    text << (e.negative ? "-" : "+") << static_cast<int>(e.kind) << ":" << std::hex << e.significand << std::dec << "p"
         << e.exponent;
    return text.str();
}

// The tables tools/plan_cases.py prints; the test plan_cases fails when the
// two differ. Factors as significand * 2^(exponent - 63).
struct plan_factor_case {
    // Percent a year, whatever the number of periods. A factor is 1 + 0.01 * rate / per_year, with
    // 0.01 taken as a double, which lies slightly above one hundredth. That is why rate 100 yearly
    // has the significand 0x8000000000000060 and not a plain 2.
    double rate;
    int per_year;
    std::uint64_t significand;
    // The power of two of the leading bit. Factors from 1 up to 2 have 0, a rate of 100 yearly has
    // 1, and a rate of 1e300 yearly, about 1e298 as a factor, has 989.
    std::int32_t exponent;
};

// One plan with what must come out of it. Stored doubles are given as bit patterns and compared
// exactly, while sums are given as the decimal text of an exact sum, because such a total need not
// be a double at all.
struct plan_case {
    plan_options options;
    // Rate in percent a year, the loan taken in each study year, and the payment of one period.
    // With 12 periods a year the payment is a monthly one: 50 in the first row makes 600 in a full
    // year.
    plan_inputs inputs;
    int study_years;
    plan_outcome outcome;
    // Repayment periods, grace not counted. A row that is not repaid stops after 100 years, which
    // is 1200 here for the two monthly rows that reach it.
    int periods;
    // The bits catch a difference in the last place that a text in cents would hide.
    // 0x40AF400000000000, for example, is 4000.
    std::uint64_t graduation_debt;  // bits
    // What is owed when grace ends. It differs from the graduation debt where interest runs during
    // grace: six months at 5 % on 4000 give about 4101.05, whereas interest from repayment leaves
    // the two fields equal. With nothing owed the grace adds nothing, so both hold the same
    // credit.
    std::uint64_t repayment_start;  // bits of b0
    const char* total_borrowed;
    const char* total_paid;
    // What was paid plus what is still owed, less what was borrowed. The row falling for 100 years
    // has 1200.00 + 656.57 - 1000.00 = 856.57, and the credit has 0.00 - 1094.42 + 1000.00 =
    // -94.42.
    const char* total_interest;
    // The balance at the end of the row: "0.00" once repaid, and negative for a credit.
    const char* still_owed;
    const char* first_interest;  // nullptr where there is none
    // The amount that clears the debt, usually less than a regular payment. It is nullptr for a
    // row that ends without being repaid, even though that row made payments.
    const char* last_payment;
};

// One year of one row. The years of all rows lie in one flat table and are picked out by
// case_index, so a row inserted in the middle of the case table shifts the indices of those after
// it.
struct plan_case_year {
    std::size_t case_index;  // in plan_cases
    // Counted from 1 at the first study year and running on through grace and repayment without a
    // restart. After four study years, year 5 is the first one after graduation.
    int year;
    const char* balance;
    // Filled in the study years and "" afterwards; the empty text means that nothing was borrowed,
    // which is not the same as "0.00".
    const char* loan;
    // The sum of the year's payments, "" where there were none. A year shared by grace and
    // repayment holds fewer of them: with six months' grace the year after graduation shows 300.00
    // for six payments of 50.
    const char* payment;
    // Interest that arose during the year. It is "0.00", not "", in years without any.
    const char* interest;
};

// One period after graduation. Study has no period rows, so the table begins with the first period
// of grace or, without grace, with the first payment.
struct plan_case_period {
    // Counted from 1 at graduation, grace included. With six periods of grace the first payment is
    // period 7, and 19 repayment periods end at period 25.
    int period;
    const char* balance;
    const char* payment;
    const char* interest;
};

// A position in plan_cases, counted from 0, so it has to move along with its row. It picks the
// plan of 2500.50 a year with six months' grace, whose 6 + 19 periods are short enough to list.
constexpr std::size_t plan_case_periods_of = 2;  // the row of plan_cases whose periods are below

// A row with the options, its figures and, where it has extras, what they
// save (the row without them less it).
struct plan_option_case {
    // Written with designated initializers, which C++ accepts only in the order the members are
    // declared.
    plan_options options;
    plan_inputs inputs;
    int study_years;
    plan_outcome outcome;
    int periods;
    std::uint64_t graduation_debt;  // bits
    std::uint64_t repayment_start;  // bits of b0
    // Simple interest is kept apart from the principal until repayment starts and then joins it.
    // In the first row 2000 was borrowed and 500 accrued, giving a start of 2500. Rows with
    // compound interest or with interest paid as it arises have 0 here.
    std::uint64_t accrued;          // bits of simple interest's A as repayment starts
    const char* total_paid;
    const char* total_interest;
    const char* still_owed;
    // Covers grace as well as study. The second row pays 100, 200 and another 200 in its grace
    // year, 500.00 in all, and the total paid includes it.
    const char* interest_paid_while_studying;
    const char* first_interest_paid;  // nullptr where there is none
    // The first payment after grace, with extras added: 500 and an extra of 100 give 600.00. In
    // the row without a regular payment, an extra of 50 and a lump of 200 in the first period give
    // 250.00.
    const char* first_payment;
    // What was owed at that moment, even if a larger sum was on offer: the lump of 5000 turns into
    // a last payment of 1924.48.
    const char* last_payment;
    bool extras;
    // Whether the same plan without its extras would be repaid too. If not, there is no second end
    // to compare with, and the two savings below are 0 and "".
    bool repaid_without;
    // Periods of the plan without extras less periods with them. An extra of 100 on top of 500
    // ends the row after 2 periods in place of 3, so 1 is saved.
    int periods_saved;
    const char* interest_saved;
};

// Picks the row that pays its interest during study and grace, so the listed periods include a
// grace period with a payment in it, which the other period table does not have.
constexpr std::size_t plan_option_case_periods_of = 1;  // the row of plan_option_cases whose periods are below

// clang-format off
const plan_factor_case plan_factors[] = {
    {0, 1, 0x8000000000000000U, 0},
    {0, 12, 0x8000000000000000U, 0},
    {1, 1, 0x8147AE147AE147B0U, 0},
    {1, 12, 0x801B4E81B4E81B4FU, 0},
    {3.5, 1, 0x847AE147AE147AE8U, 0},
    {3.5, 12, 0x805F92C5F92C5F93U, 0},
    {5, 1, 0x8666666666666670U, 0},
    {5, 12, 0x8088888888888889U, 0},
    {7.25, 1, 0x8947AE147AE147BCU, 0},
    {7.25, 12, 0x80C5F92C5F92C5FAU, 0},
    {12, 1, 0x8F5C28F5C28F5C40U, 0},
    {12, 12, 0x8147AE147AE147B0U, 0},
    {100, 1, 0x8000000000000060U, 1},
    {100, 12, 0x8AAAAAAAAAAAAABBU, 0},
    {0.001, 1, 0x800053E2D6238DA4U, 0},
    {0.001, 12, 0x800006FD91D84BCEU, 0},
    {1e-300, 1, 0x8000000000000000U, 0},
    {1e-300, 12, 0x8000000000000000U, 0},
    {1e300, 1, 0xF4A642E14C6267D5U, 989},
    {1e300, 12, 0xA31981EB88419A8EU, 986},
};

// The row number is the key used by plan_case_years and plan_case_periods_of. The figures check
// each other: 115 periods of 50 with a last one of 13.65 are 114 * 50 + 13.65 = 5713.65, and less
// the 4000.00 borrowed that leaves 1713.65 of interest.
const plan_case plan_cases[] = {
    // monthly, interest from the loan
    {{12, interest_start::loan, 0}, {5, 1000, 50}, 4,
     plan_outcome::repaid, 115, 0x40B1BA7887A576C9U, 0x40B1BA7887A576C9U,
     "4000.00", "5713.65", "1713.65", "0.00", "18.91", "13.65"},
    // monthly, from graduation, six months' grace
    {{12, interest_start::graduation, 6}, {5, 1000, 50}, 4,
     plan_outcome::repaid, 101, 0x40AF400000000000U, 0x40B0050C271CF352U,
     "4000.00", "5028.59", "1028.59", "0.00", "17.09", "28.59"},
    // monthly, from repayment, six months' grace
    {{12, interest_start::repayment, 6}, {3.5, 2500.5, 420.25}, 3,
     plan_outcome::repaid, 19, 0x40BD4D8000000000U, 0x40BD4D8000000000U,
     "7501.50", "7715.20", "213.70", "0.00", "21.88", "150.70"},
    // monthly, from the loan, a year's grace
    {{12, interest_start::loan, 12}, {7.25, 1234.56, 99.99}, 2,
     plan_outcome::repaid, 33, 0x40A5835B4080A4BBU, 0x40A7202DB3394A51U,
     "2469.12", "3271.22", "802.10", "0.00", "17.88", "71.54"},
    // yearly, from graduation, a year's grace
    {{1, interest_start::graduation, 1}, {10, 1000, 600}, 1,
     plan_outcome::repaid, 3, 0x408F400000000000U, 0x4091300000000000U,
     "1000.00", "1278.10", "278.10", "0.00", "110.00", "78.10"},
    // yearly, from repayment, three years' grace
    {{1, interest_start::repayment, 3}, {4.5, 800, 333.33}, 5,
     plan_outcome::repaid, 18, 0x40AF400000000000U, 0x40AF400000000000U,
     "4000.00", "5882.25", "1882.25", "0.00", "180.00", "215.64"},
    // monthly at rate 0: the last payment is the balance
    {{12, interest_start::loan, 0}, {0, 1200, 100}, 1,
     plan_outcome::repaid, 12, 0x4092C00000000000U, 0x4092C00000000000U,
     "1200.00", "1200.00", "0.00", "0.00", "0.00", "100.00"},
    // monthly, the payment no more than the interest
    {{12, interest_start::graduation, 0}, {12, 1000, 10}, 1,
     plan_outcome::never_falls, 1200, 0x408F400000000000U, 0x408F400000000000U,
     "1000.00", "12000.00", "12000.00", "1000.00", "10.00", nullptr},
    // monthly, falling but not repaid in 100 years
    {{12, interest_start::graduation, 0}, {1, 1000, 1}, 1,
     plan_outcome::not_repaid, 1200, 0x408F400000000000U, 0x408F400000000000U,
     "1000.00", "1200.00", "856.57", "656.57", "0.83", nullptr},
    // monthly, a negative loan, grace with interest
    {{12, interest_start::loan, 3}, {6, -500, 10}, 2,
     plan_outcome::nothing_owed, 0, 0xC09119ACD857EF68U, 0xC09119ACD857EF68U,
     "-1000.00", "0.00", "-94.42", "-1094.42", nullptr, nullptr},
};

const plan_case_year plan_case_years[] = {
    {0, 1, "1051.16", "1000.00", "", "51.16"},
    {0, 2, "2156.10", "1000.00", "", "104.94"},
    {0, 3, "3317.58", "1000.00", "", "161.47"},
    {0, 4, "4538.47", "1000.00", "", "220.90"},
    {0, 5, "4156.72", "", "600.00", "218.25"},
    {0, 6, "3755.45", "", "600.00", "198.72"},
    {0, 7, "3333.64", "", "600.00", "178.19"},
    {0, 8, "2890.25", "", "600.00", "156.61"},
    {0, 9, "2424.18", "", "600.00", "133.93"},
    {0, 10, "1934.26", "", "600.00", "110.08"},
    {0, 11, "1419.28", "", "600.00", "85.02"},
    {0, 12, "877.95", "", "600.00", "58.67"},
    {0, 13, "308.93", "", "600.00", "30.97"},
    {0, 14, "0.00", "", "313.65", "4.72"},
    {1, 1, "1000.00", "1000.00", "", "0.00"},
    {1, 2, "2000.00", "1000.00", "", "0.00"},
    {1, 3, "3000.00", "1000.00", "", "0.00"},
    {1, 4, "4000.00", "1000.00", "", "0.00"},
    {1, 5, "3901.51", "", "300.00", "201.51"},
    {1, 6, "3487.17", "", "600.00", "185.67"},
    {1, 7, "3051.64", "", "600.00", "164.47"},
    {1, 8, "2593.82", "", "600.00", "142.18"},
    {1, 9, "2112.59", "", "600.00", "118.76"},
    {1, 10, "1606.73", "", "600.00", "94.14"},
    {1, 11, "1074.99", "", "600.00", "68.26"},
    {1, 12, "516.04", "", "600.00", "41.06"},
    {1, 13, "0.00", "", "528.59", "12.55"},
    {2, 1, "2500.50", "2500.50", "", "0.00"},
    {2, 2, "5001.00", "2500.50", "", "0.00"},
    {2, 3, "7501.50", "2500.50", "", "0.00"},
    {2, 4, "5093.78", "", "2521.50", "113.78"},
    {2, 5, "150.26", "", "5043.00", "99.48"},
    {2, 6, "0.00", "", "150.70", "0.44"},
    {3, 1, "1327.10", "1234.56", "", "92.54"},
    {3, 2, "2753.68", "1234.56", "", "192.02"},
    {3, 3, "2960.09", "", "", "206.41"},
    {3, 4, "1941.41", "", "1199.88", "181.20"},
    {3, 5, "846.37", "", "1199.88", "104.84"},
    {3, 6, "0.00", "", "871.46", "25.09"},
    {4, 1, "1000.00", "1000.00", "", "0.00"},
    {4, 2, "1100.00", "", "", "100.00"},
    {4, 3, "610.00", "", "600.00", "110.00"},
    {4, 4, "71.00", "", "600.00", "61.00"},
    {4, 5, "0.00", "", "78.10", "7.10"},
    {5, 1, "800.00", "800.00", "", "0.00"},
    {5, 2, "1600.00", "800.00", "", "0.00"},
    {5, 3, "2400.00", "800.00", "", "0.00"},
    {5, 4, "3200.00", "800.00", "", "0.00"},
    {5, 5, "4000.00", "800.00", "", "0.00"},
    {5, 6, "4000.00", "", "", "0.00"},
    {5, 7, "4000.00", "", "", "0.00"},
    {5, 8, "4000.00", "", "", "0.00"},
    {5, 9, "3846.67", "", "333.33", "180.00"},
    {5, 10, "3686.44", "", "333.33", "173.10"},
    {5, 11, "3519.00", "", "333.33", "165.89"},
    {5, 12, "3344.02", "", "333.33", "158.35"},
    {5, 13, "3161.18", "", "333.33", "150.48"},
    {5, 14, "2970.10", "", "333.33", "142.25"},
    {5, 15, "2770.42", "", "333.33", "133.65"},
    {5, 16, "2561.76", "", "333.33", "124.67"},
    {5, 17, "2343.71", "", "333.33", "115.28"},
    {5, 18, "2115.85", "", "333.33", "105.47"},
    {5, 19, "1877.73", "", "333.33", "95.21"},
    {5, 20, "1628.90", "", "333.33", "84.50"},
    {5, 21, "1368.87", "", "333.33", "73.30"},
    {5, 22, "1097.14", "", "333.33", "61.60"},
    {5, 23, "813.18", "", "333.33", "49.37"},
    {5, 24, "516.44", "", "333.33", "36.59"},
    {5, 25, "206.35", "", "333.33", "23.24"},
    {5, 26, "0.00", "", "215.64", "9.29"},
    {6, 1, "1200.00", "1200.00", "", "0.00"},
    {6, 2, "0.00", "", "1200.00", "0.00"},
    {9, 1, "-530.84", "-500.00", "", "-30.84"},
    {9, 2, "-1094.42", "-500.00", "", "-63.58"},
};

// Periods 1 to 6 are grace without interest, so the balance stands still and the payment is "". In
// period 7 it is 7501.50 + 21.88 - 420.25 = 7103.13, and the last payment is the 150.26 left over
// plus 0.44 of interest.
const plan_case_period plan_case_periods[] = {
    {1, "7501.50", "", "0.00"},
    {2, "7501.50", "", "0.00"},
    {3, "7501.50", "", "0.00"},
    {4, "7501.50", "", "0.00"},
    {5, "7501.50", "", "0.00"},
    {6, "7501.50", "", "0.00"},
    {7, "7103.13", "420.25", "21.88"},
    {8, "6703.60", "420.25", "20.72"},
    {9, "6302.90", "420.25", "19.55"},
    {10, "5901.03", "420.25", "18.38"},
    {11, "5497.99", "420.25", "17.21"},
    {12, "5093.78", "420.25", "16.04"},
    {13, "4688.39", "420.25", "14.86"},
    {14, "4281.81", "420.25", "13.67"},
    {15, "3874.05", "420.25", "12.49"},
    {16, "3465.10", "420.25", "11.30"},
    {17, "3054.96", "420.25", "10.11"},
    {18, "2643.62", "420.25", "8.91"},
    {19, "2231.08", "420.25", "7.71"},
    {20, "1817.33", "420.25", "6.51"},
    {21, "1402.38", "420.25", "5.30"},
    {22, "986.22", "420.25", "4.09"},
    {23, "568.85", "420.25", "2.88"},
    {24, "150.26", "420.25", "1.66"},
    {25, "0.00", "150.70", "0.44"},
};

// Row numbers are used by plan_option_case_years and plan_option_case_periods_of. lump_at counts
// repayment periods and the lump is paid once: the row that never falls pays 1200 * 9 + 100 =
// 10900.00. The US row pays 119 * 407.93 + 406.91 = 48950.58.
const plan_option_case plan_option_cases[] = {
    // simple, yearly, from the loan, a year's grace
    {{.per_year = 1, .interest_from = interest_start::loan, .grace = 1, .from = 1, .interest = interest_kind::simple, .pay_interest = false, .extra = 0, .lump = 0, .lump_at = 1},
     {10, 1000, 1000}, 2,
     plan_outcome::repaid, 4, 0x40A1F80000000000U, 0x40A3880000000000U, 0x407F400000000000U,
     "3019.25", "1019.25", "0.00", "0.00", nullptr, "1000.00", "19.25",
     false, false, 0, ""},
    // interest paid while studying, yearly, from the loan, a year's grace
    {{.per_year = 1, .interest_from = interest_start::loan, .grace = 1, .from = 1, .interest = interest_kind::compound, .pay_interest = true, .extra = 0, .lump = 0, .lump_at = 1},
     {10, 1000, 1000}, 2,
     plan_outcome::repaid, 3, 0x409F400000000000U, 0x409F400000000000U, 0x0000000000000000U,
     "2852.00", "852.00", "0.00", "500.00", "100.00", "1000.00", "352.00",
     false, false, 0, ""},
    // an extra, monthly, from graduation
    {{.per_year = 12, .interest_from = interest_start::graduation, .grace = 0, .from = 1, .interest = interest_kind::compound, .pay_interest = false, .extra = 100, .lump = 0, .lump_at = 1},
     {12, 1000, 500}, 1,
     plan_outcome::repaid, 2, 0x408F400000000000U, 0x408F400000000000U, 0x0000000000000000U,
     "1014.10", "14.10", "0.00", "0.00", nullptr, "600.00", "414.10",
     true, true, 1, "1.15"},
    // a one-off payment in the second year
    {{.per_year = 1, .interest_from = interest_start::graduation, .grace = 0, .from = 1, .interest = interest_kind::compound, .pay_interest = false, .extra = 0, .lump = 500, .lump_at = 2},
     {10, 1000, 300}, 1,
     plan_outcome::repaid, 3, 0x408F400000000000U, 0x408F400000000000U, 0x0000000000000000U,
     "1188.00", "188.00", "0.00", "0.00", nullptr, "300.00", "88.00",
     true, true, 2, "90.98"},
    // simple, monthly, from the loan, six months' grace
    {{.per_year = 12, .interest_from = interest_start::loan, .grace = 6, .from = 1, .interest = interest_kind::simple, .pay_interest = false, .extra = 0, .lump = 0, .lump_at = 1},
     {5, 1000, 50}, 4,
     plan_outcome::repaid, 117, 0x40B1940000000000U, 0x40B1F80000000000U, 0x4082C00000000000U,
     "5813.22", "1813.22", "0.00", "0.00", nullptr, "50.00", "13.22",
     false, false, 0, ""},
    // simple, monthly, from graduation, a year's grace
    {{.per_year = 12, .interest_from = interest_start::graduation, .grace = 12, .from = 1, .interest = interest_kind::simple, .pay_interest = false, .extra = 0, .lump = 0, .lump_at = 1},
     {6.8, 5000, 100}, 3,
     plan_outcome::repaid, 422, 0x40CD4C0000000000U, 0x40CF4A0000000000U, 0x408FE00000000000U,
     "42186.08", "27186.08", "0.00", "0.00", nullptr, "100.00", "86.08",
     false, false, 0, ""},
    // interest paid, monthly, from graduation, six months' grace
    {{.per_year = 12, .interest_from = interest_start::graduation, .grace = 6, .from = 1, .interest = interest_kind::compound, .pay_interest = true, .extra = 0, .lump = 0, .lump_at = 1},
     {5, 1000, 50}, 4,
     plan_outcome::repaid, 98, 0x40AF400000000000U, 0x40AF400000000000U, 0x0000000000000000U,
     "4975.74", "975.74", "0.00", "100.00", "16.67", "50.00", "25.74",
     false, false, 0, ""},
    // interest paid and simple, monthly, from the loan
    {{.per_year = 12, .interest_from = interest_start::loan, .grace = 0, .from = 1, .interest = interest_kind::simple, .pay_interest = true, .extra = 0, .lump = 0, .lump_at = 1},
     {4.5, 2000, 80}, 2,
     plan_outcome::repaid, 56, 0x40AF400000000000U, 0x40AF400000000000U, 0x0000000000000000U,
     "4707.98", "707.98", "0.00", "270.00", "7.50", "80.00", "37.98",
     false, false, 0, ""},
    // a one-off payment above what is owed
    {{.per_year = 12, .interest_from = interest_start::repayment, .grace = 3, .from = 1, .interest = interest_kind::compound, .pay_interest = false, .extra = 0, .lump = 5000, .lump_at = 3},
     {5, 1000, 50}, 2,
     plan_outcome::repaid, 3, 0x409F400000000000U, 0x409F400000000000U, 0x0000000000000000U,
     "2024.48", "24.48", "0.00", "0.00", nullptr, "50.00", "1924.48",
     true, true, 41, "167.95"},
    // the extras alone repay: no payment
    {{.per_year = 12, .interest_from = interest_start::loan, .grace = 0, .from = 1, .interest = interest_kind::compound, .pay_interest = false, .extra = 50, .lump = 200, .lump_at = 1},
     {5, 500, 0}, 1,
     plan_outcome::repaid, 7, 0x40806CA5C88EED58U, 0x40806CA5C88EED58U, 0x0000000000000000U,
     "531.65", "31.65", "0.00", "0.00", nullptr, "250.00", "31.65",
     true, false, 0, ""},
    // the US student: simple, six months' grace, 50 extra
    {{.per_year = 12, .interest_from = interest_start::loan, .grace = 6, .from = 1, .interest = interest_kind::simple, .pay_interest = false, .extra = 50, .lump = 0, .lump_at = 1},
     {6.53, 7500, 357.93}, 4,
     plan_outcome::repaid, 120, 0x40E10A3000000000U, 0x40E184A000000000U, 0x40B6F50000000000U,
     "48950.58", "18950.58", "0.00", "0.00", nullptr, "407.93", "406.91",
     true, true, 26, "3050.45"},
    // the extra and the lump short of the interest: never falls
    {{.per_year = 12, .interest_from = interest_start::graduation, .grace = 0, .from = 1, .interest = interest_kind::compound, .pay_interest = false, .extra = 4, .lump = 100, .lump_at = 12},
     {12, 1000, 5}, 1,
     plan_outcome::never_falls, 1200, 0x408F400000000000U, 0x408F400000000000U, 0x0000000000000000U,
     "10900.00", "1736626.08", "1726726.08", "0.00", nullptr, "9.00", nullptr,
     true, false, 0, ""},
    // a credit under simple interest
    {{.per_year = 1, .interest_from = interest_start::loan, .grace = 2, .from = 1, .interest = interest_kind::simple, .pay_interest = false, .extra = 0, .lump = 0, .lump_at = 1},
     {6, -500, 10}, 2,
     plan_outcome::nothing_owed, 0, 0xC091080000000000U, 0xC091080000000000U, 0x0000000000000000U,
     "0.00", "-90.00", "-1090.00", "0.00", nullptr, nullptr, nullptr,
     false, false, 0, ""},
};

// Rows 5, 10 and 11 are long and have no entries. Under simple interest the balance shown includes
// what has accrued, so row 0 goes from 1100.00 to 2300.00 and not to 2310.00. Where interest is
// paid during study, payment and interest are equal and the balance grows by the loan alone.
const plan_case_year plan_option_case_years[] = {
    {0, 1, "1100.00", "1000.00", "", "100.00"},
    {0, 2, "2300.00", "1000.00", "", "200.00"},
    {0, 3, "2500.00", "", "", "200.00"},
    {0, 4, "1750.00", "", "1000.00", "250.00"},
    {0, 5, "925.00", "", "1000.00", "175.00"},
    {0, 6, "17.50", "", "1000.00", "92.50"},
    {0, 7, "0.00", "", "19.25", "1.75"},
    {1, 1, "1000.00", "1000.00", "100.00", "100.00"},
    {1, 2, "2000.00", "1000.00", "200.00", "200.00"},
    {1, 3, "2000.00", "", "200.00", "200.00"},
    {1, 4, "1200.00", "", "1000.00", "200.00"},
    {1, 5, "320.00", "", "1000.00", "120.00"},
    {1, 6, "0.00", "", "352.00", "32.00"},
    {2, 1, "1000.00", "1000.00", "", "0.00"},
    {2, 2, "0.00", "", "1014.10", "14.10"},
    {3, 1, "1000.00", "1000.00", "", "0.00"},
    {3, 2, "800.00", "", "300.00", "100.00"},
    {3, 3, "80.00", "", "800.00", "80.00"},
    {3, 4, "0.00", "", "88.00", "8.00"},
    {4, 1, "1050.00", "1000.00", "", "50.00"},
    {4, 2, "2150.00", "1000.00", "", "100.00"},
    {4, 3, "3300.00", "1000.00", "", "150.00"},
    {4, 4, "4500.00", "1000.00", "", "200.00"},
    {4, 5, "4413.06", "", "300.00", "213.06"},
    {4, 6, "4024.90", "", "600.00", "211.84"},
    {4, 7, "3616.88", "", "600.00", "191.98"},
    {4, 8, "3187.98", "", "600.00", "171.10"},
    {4, 9, "2737.14", "", "600.00", "149.16"},
    {4, 10, "2263.24", "", "600.00", "126.09"},
    {4, 11, "1765.09", "", "600.00", "101.85"},
    {4, 12, "1241.45", "", "600.00", "76.36"},
    {4, 13, "691.02", "", "600.00", "49.57"},
    {4, 14, "112.43", "", "600.00", "21.41"},
    {4, 15, "0.00", "", "113.22", "0.79"},
    {6, 1, "1000.00", "1000.00", "", "0.00"},
    {6, 2, "2000.00", "1000.00", "", "0.00"},
    {6, 3, "3000.00", "1000.00", "", "0.00"},
    {6, 4, "4000.00", "1000.00", "", "0.00"},
    {6, 5, "3797.91", "", "400.00", "197.91"},
    {6, 6, "3378.27", "", "600.00", "180.37"},
    {6, 7, "2937.17", "", "600.00", "158.90"},
    {6, 8, "2473.49", "", "600.00", "136.33"},
    {6, 9, "1986.10", "", "600.00", "112.61"},
    {6, 10, "1473.77", "", "600.00", "87.67"},
    {6, 11, "935.23", "", "600.00", "61.46"},
    {6, 12, "369.13", "", "600.00", "33.91"},
    {6, 13, "0.00", "", "375.74", "6.60"},
    {7, 1, "2000.00", "2000.00", "90.00", "90.00"},
    {7, 2, "4000.00", "2000.00", "180.00", "180.00"},
    {7, 3, "3203.71", "", "960.00", "163.71"},
    {7, 4, "2370.84", "", "960.00", "127.13"},
    {7, 5, "1499.70", "", "960.00", "88.87"},
    {7, 6, "588.55", "", "960.00", "48.85"},
    {7, 7, "0.00", "", "597.98", "9.43"},
    {8, 1, "1000.00", "1000.00", "", "0.00"},
    {8, 2, "2000.00", "1000.00", "", "0.00"},
    {8, 3, "0.00", "", "2024.48", "24.48"},
    {9, 1, "525.58", "500.00", "", "25.58"},
    {9, 2, "0.00", "", "531.65", "6.06"},
    {12, 1, "-530.00", "-500.00", "", "-30.00"},
    {12, 2, "-1090.00", "-500.00", "", "-60.00"},
};

// Period 1 is the grace year: the 200.00 paid is exactly the interest, and the balance stays at
// 2000.00. The three repayment periods follow.
const plan_case_period plan_option_case_periods[] = {
    {1, "2000.00", "200.00", "200.00"},
    {2, "1200.00", "1000.00", "200.00"},
    {3, "320.00", "1000.00", "120.00"},
    {4, "0.00", "352.00", "32.00"},
};
// clang-format on

std::optional<std::string> optional_text(const char* text)
{
    // A std::string must not be built from a null pointer, so null is turned into an empty
    // optional first. An absent figure then compares unequal to any text, "" and "0.00" included.
    return text == nullptr ? std::nullopt : std::optional<std::string>(text);
}

// The factor multiplies the balance in each period that bears interest, so an error in its last
// bit would spread through a whole row. It is therefore checked alone and bit for bit before the
// rows are.
TEST(plan_reference, factors_are_the_scripts)
{
    for (const plan_factor_case& c : plan_factors) {
        // The function takes the periods first and the rate second, the reverse of the struct's
        // order. Both convert to each other silently, so a swap would compile.
        const extended factor = loan_test::reference_plan_factor(c.per_year, c.rate);
        EXPECT_TRUE(loan_test::same_bits(factor, finite(false, c.significand, c.exponent)))
            << c.rate << " " << c.per_year << ": got " << describe(factor);
    }
    // -0 is a rate of 0.
    for (const int per_year : {1, 12}) {
        // The expected value is exactly 1: adding 1 to a zero of either sign gives 1, and no trace
        // of the sign remains.
        EXPECT_TRUE(loan_test::same_bits(loan_test::reference_plan_factor(per_year, -0.0),
                                         finite(false, 0x8000000000000000U, 0)));
    }
}

// Runs each row of plan_cases through the reference and compares outcome, stored debts, figures
// and, where listed, the years. One row is then compared period by period.
TEST(plan_reference, rows_are_the_scripts)
{
    for (std::size_t i = 0; i < std::size(plan_cases); ++i) {
        const plan_case& c = plan_cases[i];
        const plan_row row = loan_test::reference_plan_row(c.options, c.inputs, c.study_years);
        const std::string where = "case " + std::to_string(i);
        EXPECT_EQ(row.course.outcome, c.outcome) << where;
        // The repayment holds the periods after grace only, so its size is compared with the
        // table's period count directly.
        EXPECT_EQ(row.course.repayment.size(), static_cast<std::size_t>(c.periods)) << where;
        EXPECT_EQ(bits_of(row.course.graduation_debt), c.graduation_debt) << where;
        EXPECT_EQ(bits_of(row.course.repayment_start), c.repayment_start) << where;
        EXPECT_EQ(row.total_borrowed, c.total_borrowed) << where;
        EXPECT_EQ(row.total_paid, c.total_paid) << where;
        EXPECT_EQ(row.total_interest, c.total_interest) << where;
        EXPECT_EQ(row.still_owed, c.still_owed) << where;
        EXPECT_EQ(row.first_interest, optional_text(c.first_interest)) << where;
        EXPECT_EQ(row.last_payment, optional_text(c.last_payment)) << where;

        std::vector<loan_test::plan_year_text> expected;
        for (const plan_case_year& y : plan_case_years) {
            // The table's texts are copied into the reference's own year type, in the member order
            // year, balance, loan, payment, interest.
            if (y.case_index == i) expected.push_back({y.year, y.balance, y.loan, y.payment, y.interest});
        }
        if (expected.empty()) continue;  // a long row: its years are not in the table
        // An ASSERT because the loop below indexes both vectors. A mismatch ends the whole test,
        // later cases included, while the EXPECTs let the remaining comparisons go on.
        ASSERT_EQ(row.years.size(), expected.size()) << where;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(row.years[k].year, expected[k].year) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].balance, expected[k].balance) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].loan, expected[k].loan) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].payment, expected[k].payment) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].interest, expected[k].interest) << where << " year " << k + 1;
        }
    }

    const plan_case& c = plan_cases[plan_case_periods_of];
    const plan_row row = loan_test::reference_plan_row(c.options, c.inputs, c.study_years);
    // Compares the lengths first, since the loop runs over the row's periods and uses the same
    // index in the table.
    ASSERT_EQ(row.periods.size(), std::size(plan_case_periods));
    for (std::size_t k = 0; k < row.periods.size(); ++k) {
        const plan_case_period& p = plan_case_periods[k];
        EXPECT_EQ(row.periods[k].period, p.period);
        EXPECT_EQ(row.periods[k].balance, p.balance) << "period " << p.period;
        EXPECT_EQ(row.periods[k].payment, p.payment) << "period " << p.period;
        EXPECT_EQ(row.periods[k].interest, p.interest) << "period " << p.period;
    }
}

// The same comparison for plans with simple interest, interest paid during study, extras and
// lumps, plus the figures only these options bring: the accrued interest, the first payments and
// the savings.
TEST(plan_reference, rows_with_options_are_the_scripts)
{
    for (std::size_t i = 0; i < std::size(plan_option_cases); ++i) {
        const plan_option_case& c = plan_option_cases[i];
        const plan_row row = loan_test::reference_plan_row(c.options, c.inputs, c.study_years);
        const std::string where = "option case " + std::to_string(i);
        EXPECT_EQ(row.course.outcome, c.outcome) << where;
        EXPECT_EQ(row.course.repayment.size(), static_cast<std::size_t>(c.periods)) << where;
        EXPECT_EQ(bits_of(row.course.graduation_debt), c.graduation_debt) << where;
        EXPECT_EQ(bits_of(row.course.repayment_start), c.repayment_start) << where;
        // Checked as bits beside the start of repayment. The start alone would not show how much
        // of it is principal and how much is accrued interest.
        EXPECT_EQ(bits_of(row.course.accrued), c.accrued) << where;
        EXPECT_EQ(row.total_paid, c.total_paid) << where;
        EXPECT_EQ(row.total_interest, c.total_interest) << where;
        EXPECT_EQ(row.still_owed, c.still_owed) << where;
        EXPECT_EQ(row.interest_paid_while_studying, c.interest_paid_while_studying) << where;
        EXPECT_EQ(row.first_interest_paid, optional_text(c.first_interest_paid)) << where;
        EXPECT_EQ(row.first_payment, optional_text(c.first_payment)) << where;
        EXPECT_EQ(row.last_payment, optional_text(c.last_payment)) << where;
        // Ties the table's flag to the reference's own test, so that a row with an extra or a lump
        // cannot miss the savings check below because of a wrong flag.
        EXPECT_EQ(loan_test::has_extras(c.options), c.extras) << where;
        if (c.extras) {
            // The row with extras goes first and the one without them second. The second is the
            // same plan and inputs put through without_extras, so any difference between the two
            // comes from the extras.
            const loan_test::plan_saving saving = loan_test::reference_plan_saving(
                row, loan_test::reference_plan_row(loan_test::without_extras(c.options), c.inputs, c.study_years));
            EXPECT_EQ(saving.repaid_without, c.repaid_without) << where;
            EXPECT_EQ(saving.periods, c.periods_saved) << where;
            EXPECT_EQ(saving.interest, c.interest_saved) << where;
        }

        std::vector<loan_test::plan_year_text> expected;
        for (const plan_case_year& y : plan_option_case_years) {
            if (y.case_index == i) expected.push_back({y.year, y.balance, y.loan, y.payment, y.interest});
        }
        // Without this the size check would fail for the rows that have no entries, as their real
        // years number more than none.
        if (expected.empty()) continue;  // a long row: its years are not in the table
        ASSERT_EQ(row.years.size(), expected.size()) << where;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(row.years[k].year, expected[k].year) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].balance, expected[k].balance) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].loan, expected[k].loan) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].payment, expected[k].payment) << where << " year " << k + 1;
            EXPECT_EQ(row.years[k].interest, expected[k].interest) << where << " year " << k + 1;
        }
    }

    const plan_option_case& c = plan_option_cases[plan_option_case_periods_of];
    const plan_row row = loan_test::reference_plan_row(c.options, c.inputs, c.study_years);
    // The four entries are one grace period and three repayment periods; the size is settled
    // before the table is indexed.
    ASSERT_EQ(row.periods.size(), std::size(plan_option_case_periods));
    for (std::size_t k = 0; k < row.periods.size(); ++k) {
        const plan_case_period& p = plan_option_case_periods[k];
        EXPECT_EQ(row.periods[k].period, p.period);
        EXPECT_EQ(row.periods[k].balance, p.balance) << "period " << p.period;
        EXPECT_EQ(row.periods[k].payment, p.payment) << "period " << p.period;
        EXPECT_EQ(row.periods[k].interest, p.interest) << "period " << p.period;
    }
}

// One payment a year, interest from the loan and no grace is the console's
// model: every stored balance as the exact reference's schedule has it, and
// every figure as its figures give it, except what the plan does differently
// in the last year of a row repaid (the student pays only what is owed, and
// owes 0 after it).
void expect_the_console_schedule(const plan_inputs& in, int study_years)
{
    const plan_options yearly{1, interest_start::loan, 0, 1};
    const plan_row row = loan_test::reference_plan_row(yearly, in, study_years);
    const plan_course& course = row.course;
    // The schedule is one list, study years first and repayment years after them. years[study - 1]
    // is therefore the debt at graduation and years[study] the first repayment year, if there is
    // one.
    const std::vector<loan_test::reference_year> years =
        loan_test::reference_schedule(in.rate, in.loan, in.payment, study_years);
    const loan_test::reference_figure_terms terms =
        loan_test::reference_figures(years, study_years, in.loan, in.payment);
    const auto study = static_cast<std::size_t>(study_years);
    const std::string where = std::to_string(in.rate) + " " + std::to_string(in.loan) + " " +
                              std::to_string(in.payment) + " " + std::to_string(study_years);

    // The helper's ASSERTs return from the helper alone, so a caller's loop goes on with its next
    // scenario after a failure here.
    ASSERT_EQ(course.study.size(), study) << where;
    for (std::size_t k = 0; k < study; ++k) {
        // With one period a year a study year stores a single balance; a monthly plan would store
        // more and could not be matched to the yearly schedule like this.
        ASSERT_EQ(course.study[k].size(), 1U) << where;
        ASSERT_EQ(bits_of(course.study[k][0]), bits_of(years[k].balance)) << where << " year " << k + 1;
    }
    // Both sides stop at the same year. The subtraction cannot wrap, because the schedule contains
    // at least the study years.
    ASSERT_EQ(course.repayment.size(), years.size() - study) << where;
    for (std::size_t i = 0; i < course.repayment.size(); ++i) {
        // with_interest is the debt after the year's interest and before the payment, balance the
        // debt after it. Comparing both shows whether a difference comes from the multiplication
        // or from the subtraction.
        ASSERT_EQ(bits_of(course.repayment[i].with_interest), bits_of(years[study + i].with_interest)) << where;
        ASSERT_EQ(bits_of(course.repayment[i].balance), bits_of(years[study + i].balance)) << where;
    }

    // How the console's web page names the row's end (schedule_reference).
    plan_outcome outcome = plan_outcome::not_repaid;
    // No repayment year at all means that the debt at graduation was not above zero, so this has
    // to be asked before years[study] is read.
    if (years.size() == study) {
        outcome = plan_outcome::nothing_owed;
    } else if (years.back().balance <= 0) {
        outcome = plan_outcome::repaid;
    } else if (years[study].balance >= years[study - 1].balance) {
        // Judged by the first repayment year alone: a balance that has not fallen then does not
        // fall later, as the interest is no smaller the next year. At 10 % and 510.51 a year
        // 5105.10 returns to 5105.10, which counts as never falling.
        outcome = plan_outcome::never_falls;
    }
    for (const loan_test::reference_year& year : years) {
        // Runs last and overrides the other outcomes: a row with an infinity anywhere is called
        // infinite, even if its final balance would otherwise read as repaid. Looking at
        // with_interest too catches an overflow that an infinite payment hides in the balance.
        if (std::isinf(year.balance) || std::isinf(year.with_interest)) outcome = plan_outcome::infinite;
    }
    ASSERT_EQ(course.outcome, outcome) << where;

    ASSERT_EQ(row.graduation_debt, text_of(years[study - 1].balance)) << where;
    ASSERT_EQ(row.total_borrowed, reference_amount_text(terms.borrowed)) << where;
    ASSERT_EQ(row.years.size(), years.size()) << where;
    // Asks for paid_off and not for the outcome, because an infinite payment clears the debt while
    // the outcome is infinite.
    const bool repaid = course.paid_off;
    for (std::size_t k = 0; k < years.size(); ++k) {
        const loan_test::plan_year_text& year = row.years[k];
        const bool last_repaid = repaid && k + 1 == years.size();
        const bool in_study = k < study;
        ASSERT_EQ(year.year, static_cast<int>(k + 1)) << where;
        ASSERT_EQ(year.loan, in_study ? text_of(in.loan) : "") << where << " year " << k + 1;
        // The schedule subtracts the full payment and may end below zero; the plan takes what is
        // owed and ends at 0. So the payment is the debt with interest, and the interest is that
        // debt less the balance before it. Index k - 1 exists, because a repaid row has a study
        // year before its last one.
        if (last_repaid) {
            ASSERT_EQ(year.balance, "0.00") << where;
            ASSERT_EQ(year.payment, text_of(years[k].with_interest)) << where;
            // The second term carries the minus sign. The difference is formed exactly and rounded
            // once to cents, which can differ from subtracting two rounded texts.
            ASSERT_EQ(year.interest,
                      reference_amount_text({{false, years[k].with_interest}, {true, years[k - 1].balance}}))
                << where;
        } else {
            ASSERT_EQ(year.balance, text_of(years[k].balance)) << where << " year " << k + 1;
            ASSERT_EQ(year.payment, in_study ? "" : text_of(in.payment)) << where << " year " << k + 1;
            ASSERT_EQ(year.interest, reference_amount_text(terms.year_interest[k])) << where << " year " << k + 1;
        }
    }
    if (repaid) {
        // What the console pays, less its last payment, plus that year's w.
        std::vector<loan_test::signed_term> paid = terms.paid;
        // Swaps the last regular payment for the debt that was really paid. With a loan of 1000 at
        // 5 % for 4 years and 500 a year, the schedule has 13 payments, 6500 in all; the plan pays
        // 12 * 500 plus what is owed in the thirteenth year. Adding terms keeps the sum exact
        // until its one rounding.
        paid.push_back({true, in.payment});
        paid.push_back({false, years.back().with_interest});
        ASSERT_EQ(row.total_paid, reference_amount_text(paid)) << where;
        ASSERT_EQ(row.still_owed, "0.00") << where;
        ASSERT_EQ(row.last_payment, text_of(years.back().with_interest)) << where;
    } else {
        // The same sums as the console's: the interest of the years adds up
        // to what was paid and is owed, less what was borrowed.
        ASSERT_EQ(row.total_paid, reference_amount_text(terms.paid)) << where;
        ASSERT_EQ(row.total_interest, reference_amount_text(terms.interest)) << where;
        ASSERT_EQ(row.still_owed, text_of(years.back().balance)) << where;
        ASSERT_EQ(row.last_payment, std::nullopt) << where;
    }
    if (years.size() > study) {
        // Interest of the first repayment year: the debt after it less the debt at graduation.
        // This expects a finite graduation debt; with an infinite one the row has no first
        // interest, as infinite_rows shows.
        ASSERT_EQ(row.first_interest,
                  reference_amount_text({{false, years[study].with_interest}, {true, years[study - 1].balance}}))
            << where;
    } else {
        ASSERT_EQ(row.first_interest, std::nullopt) << where;
    }
}

// First fixed rows with written-out results, then random scenarios for each number of study years.
// The fixed numbers matter because the helper alone compares two references, which could agree on
// a shared error.
TEST(plan_reference, yearly_from_the_loan_is_the_console_schedule)
{
    // The console's worked rows (tests/projection_test.cpp): the debt at
    // graduation and the repayment years.
    struct row {
        plan_inputs inputs;
        int study_years;
        // A decimal literal with enough digits to read back as the one double intended, since it
        // is compared by bits.
        double graduation_debt;
        // Payment years; 100 is the cap for rows that are not repaid, and 0 means that nothing was
        // owed.
        int periods;
        plan_outcome outcome;
    };
    // The first seven rows cross the border between repaid and never falling. After 7 years 5 % of
    // 8549.11 is about 427.46, less than the payment of 500; after 8 years 5 % of 10026.56 is
    // about 501.33, more than it.
    const row rows[] = {
        {{5, 1000, 500}, 4, 4525.63125, 13, plan_outcome::repaid},
        {{5, 1000, 500}, 5, 5801.912812500001, 18, plan_outcome::repaid},
        {{5, 1000, 500}, 6, 7142.008453125, 26, plan_outcome::repaid},
        {{5, 1000, 500}, 7, 8549.10887578125, 40, plan_outcome::repaid},
        {{5, 1000, 500}, 8, 10026.564319570312, 100, plan_outcome::never_falls},
        {{5, 1000, 500}, 9, 11577.892535548828, 100, plan_outcome::never_falls},
        {{5, 1000, 500}, 10, 13206.787162326269, 100, plan_outcome::never_falls},
        {{6.8, 5000, 3000}, 4, 23639.167706879998, 12, plan_outcome::repaid},
        {{6.8, 5000, 3000}, 6, 38006.52202649229, 31, plan_outcome::repaid},
        {{6.8, 5000, 3000}, 7, 45930.965524293766, 100, plan_outcome::never_falls},
        {{10, 1000, 100}, 4, 5105.1, 100, plan_outcome::never_falls},
        {{10, 1000, 100}, 10, 17531.167061099997, 100, plan_outcome::never_falls},
        // Interest and payment cancel exactly: the balance returns to 5105.1.
        {{10, 1000, 510.51}, 4, 5105.1, 100, plan_outcome::never_falls},
        {{3, -1000, 100}, 4, -4309.13581, 0, plan_outcome::nothing_owed},
        {{3, 0, 100}, 4, 0.0, 0, plan_outcome::nothing_owed},
        // Extended precision leaves 8.881784197001252e-16 after the first year.
        {{50, 0.3, 5.484375}, 4, 3.6562500000000004, 2, plan_outcome::repaid},
        {{100000, 1000, 100}, 4, 1005010010004000.0, 100, plan_outcome::infinite},
    };
    for (const row& r : rows) {
        const plan_course course =
            loan_test::reference_plan_course({1, interest_start::loan, 0, 1}, r.inputs, r.study_years);
        EXPECT_EQ(bits_of(course.graduation_debt), bits_of(r.graduation_debt)) << r.inputs.rate << " " << r.study_years;
        EXPECT_EQ(course.repayment.size(), static_cast<std::size_t>(r.periods))
            << r.inputs.rate << " " << r.study_years;
        EXPECT_EQ(course.outcome, r.outcome) << r.inputs.rate << " " << r.study_years;
        expect_the_console_schedule(r.inputs, r.study_years);
    }

    // Rates and amounts as a user types them (cents), and as raw doubles.
    std::mt19937_64 random(47);
    // The generator has a fixed seed, so a failing scenario comes back on the next run. Adding a
    // draw or changing the order of the draws changes all the scenarios after it.
    std::uniform_real_distribution<double> rate(0.0, 30.0);
    std::uniform_real_distribution<double> amount(-1000.0, 100000.0);
    for (long i = 0; i < loan_test::scaled_count(60); ++i) {
        // Braces evaluate from left to right, so rate, loan and payment are drawn in that order.
        // Loans range from -1000 to 100000 and payments from -250 to 25000, which brings in
        // credits and negative payments too.
        plan_inputs in{rate(random), amount(random), amount(random) / 4};
        if (i % 2 == 0)
            in = {std::round(in.rate * 100) / 100, std::round(in.loan * 100) / 100, std::round(in.payment * 100) / 100};
        // The same inputs for each number of study years, so one draw can give rows that are
        // repaid and, with a longer study, rows that are not.
        for (int study_years = 1; study_years <= loan_test::plan_last_study_years; ++study_years) {
            expect_the_console_schedule(in, study_years);
        }
    }
}

// A row's figures as texts; nullptr for a figure the row does not have.
struct expected_figures {
    // The members follow the order in which the tables below list them. They are all of the same
    // type, so a swapped pair would compile and show up only as a failing comparison.
    const char* graduation_debt;
    const char* total_borrowed;
    const char* total_paid;
    const char* total_interest;
    const char* still_owed;
    // nullptr if nothing was owed or if the debt was already infinite at graduation.
    const char* first_interest;
    const char* last_payment;
};

// EXPECT throughout, so one run shows each figure that is off. The plain figures compare a
// std::string with a C string by content and must not be nullptr; the last two may be, and go
// through optional_text.
void expect_figures(const plan_row& row, const expected_figures& want, const char* what)
{
    EXPECT_EQ(row.graduation_debt, want.graduation_debt) << what;
    EXPECT_EQ(row.total_borrowed, want.total_borrowed) << what;
    EXPECT_EQ(row.total_paid, want.total_paid) << what;
    EXPECT_EQ(row.total_interest, want.total_interest) << what;
    EXPECT_EQ(row.still_owed, want.still_owed) << what;
    EXPECT_EQ(row.first_interest, optional_text(want.first_interest)) << what;
    EXPECT_EQ(row.last_payment, optional_text(want.last_payment)) << what;
}

// Rows small enough to work out on paper; the factors of 10 % a year and of
// 12 % a year monthly are 1.1 and 1.01 with an excess below 1e-17, which no
// stored balance here keeps.
struct hand_case {
    const char* what;
    plan_options options;
    plan_inputs inputs;
    int study_years;
    plan_outcome outcome;
    // Without grace, unlike period_rows: the first case has 3 here and 4 period rows, the first of
    // them its grace year.
    int periods;
    expected_figures figures;
    // Compared in full, so the list must hold every year of the row. An empty list means that
    // there are none and not, as in the script's tables, that the check is skipped.
    std::vector<loan_test::plan_year_text> years;
    // From graduation on, grace included. It is empty for the credit, which has two years of grace
    // in its options but ends at graduation.
    std::vector<loan_test::plan_period_text> period_rows;
};

// Computes the row and compares it with everything the case states. It is shared by the two tests
// of hand-worked rows.
void expect_row(const hand_case& c)
{
    const plan_row row = loan_test::reference_plan_row(c.options, c.inputs, c.study_years);
    EXPECT_EQ(row.course.outcome, c.outcome) << c.what;
    EXPECT_EQ(row.course.repayment.size(), static_cast<std::size_t>(c.periods)) << c.what;
    expect_figures(row, c.figures, c.what);
    // Guards the indexing below. A failure leaves this function and skips the period rows, but the
    // caller goes on to its next case.
    ASSERT_EQ(row.years.size(), c.years.size()) << c.what;
    for (std::size_t k = 0; k < c.years.size(); ++k) {
        const loan_test::plan_year_text& want = c.years[k];
        const loan_test::plan_year_text& have = row.years[k];
        EXPECT_EQ(have.year, want.year) << c.what;
        EXPECT_EQ(have.balance, want.balance) << c.what << " year " << want.year;
        EXPECT_EQ(have.loan, want.loan) << c.what << " year " << want.year;
        EXPECT_EQ(have.payment, want.payment) << c.what << " year " << want.year;
        EXPECT_EQ(have.interest, want.interest) << c.what << " year " << want.year;
    }
    // The loop takes its length from the expected list and indexes the row with it, so equal sizes
    // have to be settled first.
    ASSERT_EQ(row.periods.size(), c.period_rows.size()) << c.what;
    for (std::size_t k = 0; k < c.period_rows.size(); ++k) {
        const loan_test::plan_period_text& want = c.period_rows[k];
        const loan_test::plan_period_text& have = row.periods[k];
        EXPECT_EQ(have.period, want.period) << c.what;
        EXPECT_EQ(have.balance, want.balance) << c.what << " period " << want.period;
        EXPECT_EQ(have.payment, want.payment) << c.what << " period " << want.period;
        EXPECT_EQ(have.interest, want.interest) << c.what << " period " << want.period;
    }
}

TEST(plan_reference, small_rows_by_hand)
{
    // The cases differ in where interest starts, how long grace lasts and how the row ends, so a
    // mistake in one rule fails the cases that use it. The same 1000 at 10 % with a year's grace
    // pays 110.00 of first interest when it runs from graduation and 100.00 when it runs from
    // repayment.
    const hand_case cases[] = {
        // Borrowed 1000 without interest; a year's grace adds 100; then
        // 1210 - 600 = 610, 671 - 600 = 71, and 78.1 is all that is owed.
        {"yearly, interest from graduation, a year's grace",
         {1, interest_start::graduation, 1, 1},
         {10, 1000, 600},
         1,
         plan_outcome::repaid,
         3,
         {"1000.00", "1000.00", "1278.10", "278.10", "0.00", "110.00", "78.10"},
         {{1, "1000.00", "1000.00", "", "0.00"},
          {2, "1100.00", "", "", "100.00"},
          {3, "610.00", "", "600.00", "110.00"},
          {4, "71.00", "", "600.00", "61.00"},
          {5, "0.00", "", "78.10", "7.10"}},
         {{1, "1100.00", "", "100.00"},
          {2, "610.00", "600.00", "110.00"},
          {3, "71.00", "600.00", "61.00"},
          {4, "0.00", "78.10", "7.10"}}},
        // The grace year adds nothing; 1100 - 600 = 500, then 550 is owed.
        {"yearly, interest from repayment, a year's grace",
         {1, interest_start::repayment, 1, 1},
         {10, 1000, 600},
         1,
         plan_outcome::repaid,
         2,
         {"1000.00", "1000.00", "1150.00", "150.00", "0.00", "100.00", "550.00"},
         {{1, "1000.00", "1000.00", "", "0.00"},
          {2, "1000.00", "", "", "0.00"},
          {3, "500.00", "", "600.00", "100.00"},
          {4, "0.00", "", "550.00", "50.00"}},
         {{1, "1000.00", "", "0.00"}, {2, "500.00", "600.00", "100.00"}, {3, "0.00", "550.00", "50.00"}}},
        // Six months without interest, then 1010 - 600 = 410 and 414.1 owed:
        // the year after graduation holds the grace and both payments.
        {"monthly, interest from repayment, six months' grace",
         {12, interest_start::repayment, 6, 1},
         {12, 1000, 600},
         1,
         plan_outcome::repaid,
         2,
         {"1000.00", "1000.00", "1014.10", "14.10", "0.00", "10.00", "414.10"},
         {{1, "1000.00", "1000.00", "", "0.00"}, {2, "0.00", "", "1014.10", "14.10"}},
         {{1, "1000.00", "", "0.00"},
          {2, "1000.00", "", "0.00"},
          {3, "1000.00", "", "0.00"},
          {4, "1000.00", "", "0.00"},
          {5, "1000.00", "", "0.00"},
          {6, "1000.00", "", "0.00"},
          {7, "410.00", "600.00", "10.00"},
          {8, "0.00", "414.10", "4.10"}}},
        // 100 * 1.01^k for six months of grace (106.1520150601), then
        // 107.213535210701 - 60 and 47.68567056280801 owed.
        {"monthly, interest from graduation, six months' grace",
         {12, interest_start::graduation, 6, 1},
         {12, 100, 60},
         1,
         plan_outcome::repaid,
         2,
         {"100.00", "100.00", "107.69", "7.69", "0.00", "1.06", "47.69"},
         {{1, "100.00", "100.00", "", "0.00"}, {2, "0.00", "", "107.69", "7.69"}},
         {{1, "101.00", "", "1.00"},
          {2, "102.01", "", "1.01"},
          {3, "103.03", "", "1.02"},
          {4, "104.06", "", "1.03"},
          {5, "105.10", "", "1.04"},
          {6, "106.15", "", "1.05"},
          {7, "47.21", "60.00", "1.06"},
          {8, "0.00", "47.69", "0.47"}}},
        // Twelve months of interest in the study year: 1000 * 1.01^12 =
        // 1126.825030131969720661201; one payment clears 1138.0932804332894.
        {"monthly, interest from the loan",
         {12, interest_start::loan, 0, 1},
         {12, 1000, 1200},
         1,
         plan_outcome::repaid,
         1,
         {"1126.83", "1000.00", "1138.09", "138.09", "0.00", "11.27", "1138.09"},
         {{1, "1126.83", "1000.00", "", "126.83"}, {2, "0.00", "", "1138.09", "11.27"}},
         {{1, "0.00", "1138.09", "11.27"}}},
        // The payment is exactly what is owed: 1100 - 1100 leaves 0.
        {"the last payment equal to the balance owed",
         {1, interest_start::graduation, 0, 1},
         {10, 1000, 1100},
         1,
         plan_outcome::repaid,
         1,
         {"1000.00", "1000.00", "1100.00", "100.00", "0.00", "100.00", "1100.00"},
         {{1, "1000.00", "1000.00", "", "0.00"}, {2, "0.00", "", "1100.00", "100.00"}},
         {{1, "0.00", "1100.00", "100.00"}}},
        // -1030, -2090.9, -3183.627, -4309.13581: a credit, the study years alone.
        {"a negative loan",
         {1, interest_start::loan, 2, 1},
         {3, -1000, 100},
         4,
         plan_outcome::nothing_owed,
         0,
         // Nothing is owed at graduation, so the row ends there: no grace years
         // of interest on the credit, which stays -4309.13581.
         {"-4309.14", "-4000.00", "0.00", "-309.14", "-4309.14", nullptr, nullptr},
         {{1, "-1030.00", "-1000.00", "", "-30.00"},
          {2, "-2090.90", "-1000.00", "", "-60.90"},
          {3, "-3183.63", "-1000.00", "", "-92.73"},
          {4, "-4309.14", "-1000.00", "", "-125.51"}},
         {}},
    };
    for (const hand_case& c : cases) expect_row(c);
}

// The options by hand, on the same factors of 1.1 and 1.01 (and their rates
// 0.1 and 0.01, whose excess below 1e-17 no stored value here keeps): each
// row's figures, years and periods, the start of repayment, the interest
// paid while studying and, with extras, what they save.
struct hand_option_case {
    // The ordinary case, which expect_row checks as it stands, with the figures that only options
    // bring added around it.
    hand_case row;
    // A text and not bits as in the script's table: on paper the amount is worked out in decimals,
    // such as 2000 + 500 = 2500.00.
    const char* repayment_start;
    const char* interest_paid_while_studying;
    const char* first_interest_paid;  // nullptr where none
    int periods_saved;                // with extras: the row without them less this one
    // Its presence also says whether the row has extras, so no separate flag is needed; the test
    // below holds this against has_extras.
    const char* interest_saved;       // nullptr where the row has no extras
};

TEST(plan_reference, rows_with_options_by_hand)
{
    // Members left out of the options keep their defaults, so each row spells out little more than
    // what it is about.
    const hand_option_case cases[] = {
        // Simple interest on 1000 a year at 10 %: A = 100 after the first
        // year (owed 1100), 100 + 0.1 * 2000 = 300 after the second (owed
        // 2300, where compound interest would owe 2310), 500 after the grace
        // year; repayment starts at P = 2000 + 500 = 2500. Then 2750 - 1000 =
        // 1750, 1925 - 1000 = 925, 1017.5 - 1000 = 17.5, and 19.25 owed.
        {{"simple, yearly, from the loan, a year's grace",
          {.per_year = 1, .interest_from = interest_start::loan, .grace = 1, .interest = interest_kind::simple},
          {10, 1000, 1000},
          2,
          plan_outcome::repaid,
          4,
          {"2300.00", "2000.00", "3019.25", "1019.25", "0.00", "250.00", "19.25"},
          {{1, "1100.00", "1000.00", "", "100.00"},
           {2, "2300.00", "1000.00", "", "200.00"},
           {3, "2500.00", "", "", "200.00"},
           {4, "1750.00", "", "1000.00", "250.00"},
           {5, "925.00", "", "1000.00", "175.00"},
           {6, "17.50", "", "1000.00", "92.50"},
           {7, "0.00", "", "19.25", "1.75"}},
          {{1, "2500.00", "", "200.00"},
           {2, "1750.00", "1000.00", "250.00"},
           {3, "925.00", "1000.00", "175.00"},
           {4, "17.50", "1000.00", "92.50"},
           {5, "0.00", "19.25", "1.75"}}},
         "2500.00",
         "0.00",
         nullptr,
         0,
         nullptr},
        // Interest paid while studying: 100 on the first 1000, 200 on 2000
        // in the second year and again in the grace year, 500 in all, and
        // the balance stays the loans, 2000. Then 2200 - 1000 = 1200,
        // 1320 - 1000 = 320, and 352 owed: paid 500 + 2000 + 352.
        {{"interest paid while studying, yearly, from the loan, a year's grace",
          {.per_year = 1, .interest_from = interest_start::loan, .grace = 1, .pay_interest = true},
          {10, 1000, 1000},
          2,
          plan_outcome::repaid,
          3,
          {"2000.00", "2000.00", "2852.00", "852.00", "0.00", "200.00", "352.00"},
          {{1, "1000.00", "1000.00", "100.00", "100.00"},
           {2, "2000.00", "1000.00", "200.00", "200.00"},
           {3, "2000.00", "", "200.00", "200.00"},
           {4, "1200.00", "", "1000.00", "200.00"},
           {5, "320.00", "", "1000.00", "120.00"},
           {6, "0.00", "", "352.00", "32.00"}},
          {{1, "2000.00", "200.00", "200.00"},
           {2, "1200.00", "1000.00", "200.00"},
           {3, "320.00", "1000.00", "120.00"},
           {4, "0.00", "352.00", "32.00"}}},
         "2000.00",
         "500.00",
         "100.00",
         0,
         nullptr},
        // 500 a month and 100 extra: 1010 - 600 = 410, then 414.1 owed.
        // Without the extra: 1010 - 500 = 510, 515.1 - 500 = 15.1 and
        // 15.251 owed, one period more and 15.251 - 14.1 = 1.151 more
        // interest.
        {{"an extra, monthly, from graduation",
          {.per_year = 12, .interest_from = interest_start::graduation, .extra = 100},
          {12, 1000, 500},
          1,
          plan_outcome::repaid,
          2,
          {"1000.00", "1000.00", "1014.10", "14.10", "0.00", "10.00", "414.10"},
          {{1, "1000.00", "1000.00", "", "0.00"}, {2, "0.00", "", "1014.10", "14.10"}},
          {{1, "410.00", "600.00", "10.00"}, {2, "0.00", "414.10", "4.10"}}},
         "1000.00",
         "0.00",
         nullptr,
         1,
         "1.15"},
        // 300 a year and 500 once in the second: 1100 - 300 = 800, then
        // 880 - 800 = 80, and 88 owed. Without the lump: 800, 880 - 300 =
        // 580, 638 - 300 = 338, 371.8 - 300 = 71.8 and 78.98 owed: two years
        // more, 1278.98 - 1188 = 90.98 more interest.
        {{"a one-off payment in the second year",
          {.per_year = 1, .interest_from = interest_start::graduation, .lump = 500, .lump_at = 2},
          {10, 1000, 300},
          1,
          plan_outcome::repaid,
          3,
          {"1000.00", "1000.00", "1188.00", "188.00", "0.00", "100.00", "88.00"},
          {{1, "1000.00", "1000.00", "", "0.00"},
           {2, "800.00", "", "300.00", "100.00"},
           {3, "80.00", "", "800.00", "80.00"},
           {4, "0.00", "", "88.00", "8.00"}},
          {{1, "800.00", "300.00", "100.00"}, {2, "80.00", "800.00", "80.00"}, {3, "0.00", "88.00", "8.00"}}},
         "1000.00",
         "0.00",
         nullptr,
         2,
         "90.98"},
    };
    for (const hand_option_case& c : cases) {
        expect_row(c.row);
        // Computed again because expect_row does not hand its row back. The reference gives the
        // same row for the same plan, so the checks below concern the row just compared.
        const plan_row row = loan_test::reference_plan_row(c.row.options, c.row.inputs, c.row.study_years);
        EXPECT_EQ(row.repayment_start, c.repayment_start) << c.row.what;
        EXPECT_EQ(row.interest_paid_while_studying, c.interest_paid_while_studying) << c.row.what;
        EXPECT_EQ(row.first_interest_paid, optional_text(c.first_interest_paid)) << c.row.what;
        // Keeps table and options in step: an extra without an expected saving, or a saving
        // without an extra, stops the test here.
        ASSERT_EQ(loan_test::has_extras(c.row.options), c.interest_saved != nullptr) << c.row.what;
        if (c.interest_saved == nullptr) continue;
        // In the lump case the row has 3 periods and 1188.00 paid, the row without it 5 periods
        // and 1278.98. That makes 2 periods and 90.98 saved.
        const loan_test::plan_saving saving = loan_test::reference_plan_saving(
            row,
            loan_test::reference_plan_row(loan_test::without_extras(c.row.options), c.row.inputs, c.row.study_years));
        // Holds for both rows with extras here, whose regular payment exceeds the interest by
        // itself. The script's table covers the plan that is repaid only thanks to its extras.
        EXPECT_TRUE(saving.repaid_without) << c.row.what;
        EXPECT_EQ(saving.periods, c.periods_saved) << c.row.what;
        EXPECT_EQ(saving.interest, c.interest_saved) << c.row.what;
    }
}

// Two rows that must be the same, every stored value and every text.
void expect_same_rows(const plan_row& a, const plan_row& b, const std::string& where)
{
    // Nested vectors are compared with ==, so lengths and values must both match. This compares
    // numbers and not bits: 0 and -0 count as equal, and a NaN would differ from itself.
    ASSERT_EQ(a.course.study, b.course.study) << where;
    ASSERT_EQ(a.course.study_paid, b.course.study_paid) << where;
    ASSERT_EQ(a.course.grace, b.course.grace) << where;
    ASSERT_EQ(a.course.grace_paid, b.course.grace_paid) << where;
    ASSERT_EQ(bits_of(a.course.repayment_start), bits_of(b.course.repayment_start)) << where;
    // Equal lengths come before the loop, which indexes both rows by the first one's size.
    ASSERT_EQ(a.course.repayment.size(), b.course.repayment.size()) << where;
    for (std::size_t k = 0; k < a.course.repayment.size(); ++k) {
        ASSERT_EQ(bits_of(a.course.repayment[k].balance), bits_of(b.course.repayment[k].balance)) << where;
    }
    ASSERT_EQ(a.course.outcome, b.course.outcome) << where;
    ASSERT_EQ(a.total_paid, b.total_paid) << where;
    ASSERT_EQ(a.total_interest, b.total_interest) << where;
    ASSERT_EQ(a.interest_paid_while_studying, b.interest_paid_while_studying) << where;
    ASSERT_EQ(a.years.size(), b.years.size()) << where;
    for (std::size_t k = 0; k < a.years.size(); ++k) {
        ASSERT_EQ(a.years[k].balance, b.years[k].balance) << where;
        ASSERT_EQ(a.years[k].payment, b.years[k].payment) << where;
        ASSERT_EQ(a.years[k].interest, b.years[k].interest) << where;
    }
}

// Draws random plans for which the kind of interest cannot matter, then computes each one twice
// with that option alone changed. Any difference means that simple interest is handled differently
// where nothing accrues.
TEST(plan_reference, where_simple_is_compound)
{
    // With interest from repayment nothing accrues in study or grace, and
    // with interest paid while studying nothing is added: simple and
    // compound interest give the same rows. Random plans and amounts.
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (long i = 0; i < loan_test::scaled_count(100); ++i) {
        const int per_year = random() % 2 == 0 ? 1 : 12;
        // The cast picks one of the three interest starts by number, 0 to 2. Grace is drawn in
        // periods, from 0 up to 10 years: 0 to 10 for a yearly plan and 0 to 120 for a monthly
        // one. Interest is paid as it arises, which alone makes the two kinds equal.
        plan_options compound{.per_year = per_year,
                              .interest_from = static_cast<interest_start>(random() % 3),
                              .grace = static_cast<int>(random() % static_cast<unsigned>(10 * per_year + 1)),
                              .pay_interest = true};
        // Half of the plans use the other reason instead: interest starts with repayment, so
        // whether it would be paid during study makes no difference and is left to chance.
        if (i % 2 == 0) {
            compound.interest_from = interest_start::repayment;
            compound.pay_interest = random() % 2 == 0;
        }
        plan_options simple = compound;
        simple.interest = interest_kind::simple;
        // Rates from 0 to 30 in steps of 0.01, loans from -1000 to 19000 in cents, and payments of
        // up to 1000 a year split over the periods. A monthly payment is therefore often not a
        // whole number of cents.
        const plan_inputs inputs{std::round(unit(random) * 3000) / 100, std::round(unit(random) * 2000000) / 100 - 1000,
                                 std::round(unit(random) * 100000) / 100 / per_year};
        const int study_years = 1 + static_cast<int>(random() % 10);
        expect_same_rows(loan_test::reference_plan_row(compound, inputs, study_years),
                         loan_test::reference_plan_row(simple, inputs, study_years), "case " + std::to_string(i));
        // A failed ASSERT in expect_same_rows returns from that function only. Without this check
        // the loop would go on and could report the same fault for many more plans.
        if (HasFatalFailure()) return;
    }
}

// Rate 0 makes each amount exact, so the balances can be compared as plain numbers: 1200 borrowed
// once, three months of grace, then twelve payments of 100.
TEST(plan_reference, monthly_at_rate_zero_adds_nothing)
{
    // 0.01 * 0 / 12 + 1 is exactly 1 (and so for -0): no period adds
    // anything, and twelve payments of 100 leave exactly 0.
    for (const double rate : {0.0, -0.0}) {
        const extended factor = loan_test::reference_plan_factor(12, rate);
        EXPECT_TRUE(loan_test::same_bits(factor, finite(false, 0x8000000000000000U, 0))) << describe(factor);
        // The grace comes to 3 of the 12 months in the year after graduation, so repayment spills
        // over into a third year.
        const plan_row row = loan_test::reference_plan_row({12, interest_start::loan, 3, 1}, {rate, 1200, 100}, 1);
        const plan_course& course = row.course;
        for (const double balance : course.study[0]) EXPECT_EQ(balance, 1200.0);
        for (const double balance : course.grace) EXPECT_EQ(balance, 1200.0);
        ASSERT_EQ(course.repayment.size(), 12U);
        double before = 1200.0;
        for (const loan_test::repayment_period& period : course.repayment) {
            // With a factor of exactly 1 the debt before each payment is the balance the previous
            // one left. The loop carries it on from 1200 in steps of 100.
            EXPECT_EQ(period.with_interest, before);
            EXPECT_EQ(period.balance, before - 100);
            before = period.balance;
        }
        // The bits tell 0 from -0, which == would not. 100 - 100 gives the positive zero.
        EXPECT_EQ(bits_of(course.repayment.back().balance), bits_of(0.0));
        EXPECT_EQ(course.outcome, plan_outcome::repaid);
        EXPECT_EQ(row.last_payment, "100.00");
        EXPECT_EQ(row.total_paid, "1200.00");
        EXPECT_EQ(row.total_interest, "0.00");
        EXPECT_EQ(row.first_interest, "0.00");
        // Three months of grace and nine payments, then three payments.
        ASSERT_EQ(row.years.size(), 3U);
        // Three months of grace and nine payments fill this year, so 900 is paid and 1200 - 900 =
        // 300 is left for the three payments of the next.
        EXPECT_EQ(row.years[1].balance, "300.00");
        EXPECT_EQ(row.years[1].payment, "900.00");
        EXPECT_EQ(row.years[1].interest, "0.00");
        EXPECT_EQ(row.years[2].balance, "0.00");
        EXPECT_EQ(row.years[2].payment, "300.00");
        // 3 periods of grace and 12 payments. Index 2 is the last grace period, with an empty
        // payment, and index 3 the first payment, which brings 1200 down to 1100.
        ASSERT_EQ(row.periods.size(), 15U);
        EXPECT_EQ(row.periods[2].payment, "");
        EXPECT_EQ(row.periods[3].payment, "100.00");
        EXPECT_EQ(row.periods[3].balance, "1100.00");
    }
}

// Rows that run to the cap of 100 years, first those whose balance does not fall and then one
// whose balance falls too slowly.
TEST(plan_reference, rows_not_repaid)
{
    struct row {
        const char* what;
        plan_options options;
        plan_inputs inputs;
        int study_years;
        plan_outcome outcome;
        const char* total_paid;
        // Here nullptr means that the figure is not checked, unlike expected_figures, where it
        // means that the row has none. The same goes for total_interest.
        const char* still_owed;
        const char* total_interest;
    };
    // The first row pays 100 * 510.51 = 51051.00 and still owes 5105.10; less the 4000 borrowed,
    // that is 52156.10 of interest. The third pays 1200 * 5 = 6000.00 against a first month's
    // interest of 10.
    const row rows[] = {
        // 5105.1 * 1.1 - 510.51 returns to 5105.1 every year, to the cap.
        {"the payment equal to the interest",
         {1, interest_start::loan, 0, 1},
         {10, 1000, 510.51},
         4,
         plan_outcome::never_falls,
         "51051.00",
         "5105.10",
         "52156.10"},
        // 1000 * 1.01 - 10 = 1000, every month for 100 years.
        {"monthly, the payment equal to the interest",
         {12, interest_start::graduation, 0, 1},
         {12, 1000, 10},
         1,
         plan_outcome::never_falls,
         "12000.00",
         "1000.00",
         "12000.00"},
        // The payment short of the interest: the balance grows.
        {"a payment below the interest",
         {12, interest_start::repayment, 120, 1},
         {12, 1000, 5},
         1,
         plan_outcome::never_falls,
         "6000.00",
         nullptr,
         nullptr},
    };
    for (const row& r : rows) {
        const plan_row result = loan_test::reference_plan_row(r.options, r.inputs, r.study_years);
        EXPECT_EQ(result.course.outcome, r.outcome) << r.what;
        // The cap is 100 years and not a fixed number of periods: 100 for a yearly plan, 1200 for
        // a monthly one.
        EXPECT_EQ(result.course.repayment.size(), static_cast<std::size_t>(100 * r.options.per_year)) << r.what;
        EXPECT_FALSE(result.course.paid_off) << r.what;
        EXPECT_EQ(result.total_paid, r.total_paid) << r.what;
        if (r.still_owed != nullptr) {
            EXPECT_EQ(result.still_owed, r.still_owed) << r.what;
        }
        if (r.total_interest != nullptr) {
            EXPECT_EQ(result.total_interest, r.total_interest) << r.what;
        }
        EXPECT_EQ(result.last_payment, std::nullopt) << r.what;
        // The years: ten of grace then a hundred of payments, or just the hundred, after the study.
        const std::size_t years = static_cast<std::size_t>(r.study_years + 100 + r.options.grace / r.options.per_year);
        // The division is exact because the graces in this table are whole years: 120 months make
        // 10, so the third row has 1 + 100 + 10 = 111 years. A grace of six months would make the
        // last payments spill into one more year.
        EXPECT_EQ(result.years.size(), years) << r.what;
    }

    // A payment a cent above the interest: the balance falls, but by so
    // little that 100 years do not repay it.
    const plan_row falling = loan_test::reference_plan_row({1, interest_start::loan, 0, 1}, {10, 1000, 510.52}, 4);
    // The first year takes one cent off the balance, and that gap grows by a tenth each year.
    // After 100 years it is about 1378, which leaves about 3727 of the 5105.10 owed: lower than at
    // the start, yet far from repaid.
    EXPECT_EQ(falling.course.outcome, plan_outcome::not_repaid);
    EXPECT_EQ(falling.course.repayment.size(), 100U);
    EXPECT_LT(falling.course.repayment.back().balance, 5105.1);
    EXPECT_GT(falling.course.repayment.back().balance, 0.0);
}

// Infinities that come in with the inputs and others that arise by overflow in study or in
// repayment. Each row must be called infinite, stop at the stated period and show the infinity in
// its texts from the right year on.
TEST(plan_reference, infinite_rows)
{
    struct row {
        const char* what;
        plan_options options;
        plan_inputs inputs;
        int study_years;
        // An infinite debt stays infinite after any finite payment, so such rows run to the cap.
        // Rows whose balance is not above zero stop earlier: 0 periods for a debt of -INF, 1 for
        // an infinite payment.
        int periods;
        expected_figures figures;
        // The first year that shows an infinity or NaN as its balance, and
        // what it and every later year show for balance and interest.
        int first_infinite_year;
        // nullptr skips the check of the years. The two rows that use it, both with an infinite
        // payment, are looked at separately after the loop.
        const char* infinite_balance;
        const char* infinite_interest;
    };
    const loan_test::plan_options yearly{1, interest_start::loan, 0, 1};
    // In first_infinite_year a 0 stands for a year that is not written down but searched for, as
    // in the row that overflows late in repayment.
    const row rows[] = {
        // The debt is infinite from the first year; all borrowed less the
        // infinity still owed is INF - INF.
        {"an infinite loan",
         yearly,
         {5, infinity, 100},
         4,
         100,
         {"+INF", "+INF", "10000.00", "+NAN", "+INF", nullptr, nullptr},
         1,
         "+INF",
         "+INF"},
        {"a loan of -INF owes nothing",
         yearly,
         {5, -infinity, 100},
         4,
         0,
         {"-INF", "-INF", "0.00", "+NAN", "-INF", nullptr, nullptr},
         1,
         "-INF",
         "-INF"},
        // 1e308 * 1.05, then (1.05e308 + 1e308) * 1.05 overflows; four loans
        // of 1e308 are 4.00000000000000004391...e308.
        {"a debt that overflows in study",
         yearly,
         {5, 1e308, 100},
         4,
         100,
         {"+INF", "4.000000000000000044000000000000000000000e+308", "10000.00", "+INF", "+INF", nullptr, nullptr},
         2,
         "+INF",
         "+INF"},
        // 1.005e15 at graduation, times 1001 a year, overflows after 98 years;
        // the first year's w is 1006015020014004000.02 stored as a multiple of 256.
        {"a debt that overflows in repayment",
         yearly,
         {100000, 1000, 100},
         4,
         100,
         {"1005010010004000.00", "4000.00", "10000.00", "+INF", "+INF", "1005010010003999968.00", nullptr},
         0,
         "+INF",
         "+INF"},
        // 4751.9128125 - INF: the student pays what is owed, 4751.91.
        {"an infinite payment",
         yearly,
         {5, 1000, infinity},
         4,
         1,
         {"4525.63", "4000.00", "4751.91", "751.91", "0.00", "226.28", "4751.91"},
         0,
         nullptr,
         nullptr},
        // 4751.9128125 + INF: the balance is +INF from the first payment.
        {"a payment of -INF",
         yearly,
         {5, 1000, -infinity},
         4,
         100,
         {"4525.63", "4000.00", "-INF", "+NAN", "+INF", "226.28", nullptr},
         5,
         "+INF",
         "+INF"},
        // INF - INF: the balance is NaN (the invalid operation's, negative),
        // which is not above zero, so the repayment stops.
        {"an infinite loan and payment",
         yearly,
         {5, infinity, infinity},
         4,
         1,
         {"+INF", "+INF", "+INF", "+NAN", "-NAN", nullptr, nullptr},
         1,
         nullptr,
         nullptr},
        // 1000 * (1 + 1e298 / 12) is 8.3e299: the second month overflows.
        {"monthly, overflowing in the first study year",
         {12, interest_start::loan, 0, 1},
         {1e300, 1000, 100},
         1,
         1200,
         {"+INF", "1000.00", "120000.00", "+INF", "+INF", nullptr, nullptr},
         1,
         "+INF",
         "+INF"},
    };
    for (const row& r : rows) {
        const plan_row result = loan_test::reference_plan_row(r.options, r.inputs, r.study_years);
        // The outcome is the same for all rows, so the table has no column for it. It also covers
        // the infinite payment, although that row ends with nothing owed.
        EXPECT_EQ(result.course.outcome, plan_outcome::infinite) << r.what;
        EXPECT_EQ(result.course.repayment.size(), static_cast<std::size_t>(r.periods)) << r.what;
        expect_figures(result, r.figures, r.what);
        if (r.infinite_balance == nullptr) continue;
        // From the first year with an infinite balance on, every year shows
        // that infinity as its balance and as its interest.
        std::size_t first = static_cast<std::size_t>(r.first_infinite_year);
        // The search leaves a 0-based index, while the table counts years from 1, so one is added
        // at the end. Coming out above study_years means that the overflow happened after the
        // first repayment year, which is what the row is meant to show.
        if (first == 0) {
            while (first < result.years.size() && result.years[first].balance != r.infinite_balance) ++first;
            // If no year matches, the search stops at the number of years, and the loops below
            // would then have nothing right to check.
            ASSERT_LT(first, result.years.size()) << r.what;
            ASSERT_GT(first, static_cast<std::size_t>(r.study_years)) << r.what;
            ++first;
        }
        // Goes back to a 0-based index: a first infinite year of 5 starts at index 4. An infinite
        // balance cannot become finite again, so the check runs to the last year.
        for (std::size_t k = first - 1; k < result.years.size(); ++k) {
            EXPECT_EQ(result.years[k].balance, r.infinite_balance) << r.what << " year " << k + 1;
            EXPECT_EQ(result.years[k].interest, r.infinite_interest) << r.what << " year " << k + 1;
        }
        // Years before it must still show a number. Amount texts contain a decimal point, even the
        // long form with an exponent, and "+INF" and "-NAN" do not. For a row that is infinite
        // from year 1 the loop has nothing to do.
        for (std::size_t k = 0; k + 1 < first; ++k) {
            EXPECT_NE(result.years[k].balance.find('.'), std::string::npos) << r.what << " year " << k + 1;
        }
    }

    // The infinite payment's last year: the balance 0, what was owed paid.
    const plan_row paid_off = loan_test::reference_plan_row(yearly, {5, 1000, infinity}, 4);
    // Four study years and the single repayment year. The infinite payment is not shown: the year
    // pays the 4751.91 owed, of which 226.28 is interest on 4525.63.
    ASSERT_EQ(paid_off.years.size(), 5U);
    EXPECT_EQ(paid_off.years[4].balance, "0.00");
    EXPECT_EQ(paid_off.years[4].payment, "4751.91");
    EXPECT_EQ(paid_off.years[4].interest, "226.28");
    // The NaN balance stands alone as its year's interest.
    const plan_row nan_row = loan_test::reference_plan_row(yearly, {5, infinity, infinity}, 4);
    // The repayment stops after one payment because a NaN is not greater than zero. The debt is
    // not paid off, so the payment appears as given, "+INF", and is not replaced by what was owed.
    ASSERT_EQ(nan_row.years.size(), 5U);
    EXPECT_EQ(nan_row.years[4].balance, "-NAN");
    EXPECT_EQ(nan_row.years[4].payment, "+INF");
    EXPECT_EQ(nan_row.years[4].interest, "-NAN");
}

// How many repayment periods a finished course took if it kept within a limit in years. The course
// itself does not depend on the limit, so the same plan can be asked with two limits.
TEST(plan_reference, periods_within_a_number_of_years)
{
    struct row {
        plan_options options;
        plan_inputs inputs;
        int study_years;
        // Whole years, turned into periods by the plan's periods a year: 1 allows 12 payments in a
        // monthly plan, 2 allows 24.
        int within_years;
        // -1 if the debt is not repaid within the limit. 0 is a real answer and means that nothing
        // was owed.
        int periods;
    };
    const plan_options monthly{12, interest_start::loan, 0, 1};
    // Pairs on both sides of a limit show that it is inclusive: 12 payments fit into one year and
    // 13 do not, and a repayment of 13 years is within 13 years but not within 12. The row with
    // ten years of grace would fail a limit of one year if grace counted.
    const row rows[] = {
        // 1200 at rate 0: 12 payments of 100, 13 of 99.99 (the last 0.12).
        {monthly, {0, 1200, 100}, 1, 1, 12},
        {monthly, {0, 1200, 99.99}, 1, 1, -1},
        {monthly, {0, 1200, 99.99}, 1, 2, 13},
        // Grace periods are not repayment periods.
        {{12, interest_start::repayment, 120, 1}, {0, 1200, 100}, 1, 1, 12},
        // Nothing owed, a balance that never falls, an infinite debt.
        {monthly, {5, -1000, 100}, 1, 1, 0},
        {{1, interest_start::loan, 0, 1}, {10, 1000, 510.51}, 4, 100, -1},
        {{1, interest_start::loan, 0, 1}, {100000, 1000, 100}, 4, 100, -1},
        // 13 years at 500 a year (tests/projection_test.cpp).
        {{1, interest_start::loan, 0, 1}, {5, 1000, 500}, 4, 13, 13},
        {{1, interest_start::loan, 0, 1}, {5, 1000, 500}, 4, 12, -1},
    };
    for (const row& r : rows) {
        const plan_course course = loan_test::reference_plan_course(r.options, r.inputs, r.study_years);
        // The periods a year are passed separately because the course is a list of periods and the
        // limit is given in years.
        EXPECT_EQ(loan_test::reference_plan_periods_within(course, r.options.per_year, r.within_years), r.periods)
            << r.inputs.rate << " " << r.inputs.loan << " " << r.inputs.payment << " within " << r.within_years;
    }
}

}  // namespace
