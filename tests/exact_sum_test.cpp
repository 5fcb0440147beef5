// Exact sums of doubles and their texts. Expected texts were worked out with
// exact rational arithmetic outside the program; the random cases are held
// against the test support's decimal reference and, for one term, against
// amount_text of the double itself.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "exact_reference.hpp"
#include "exact_sum.hpp"
#include "reference_figures.hpp"
#include "test_scale.hpp"

namespace {

using loan_test::signed_term;

loan::exact_sum sum_of(const std::vector<signed_term>& terms)
{
    loan::exact_sum sum;
    for (const signed_term& term : terms) {
        if (term.subtract) {
            loan::subtract(sum, term.value);
        } else {
            loan::add(sum, term.value);
        }
    }
    return sum;
}

std::string text_of(const std::vector<signed_term>& terms)
{
    return std::string(loan::amount_text(sum_of(terms)).view());
}

// The text of one sum less another.
std::string difference_text(const std::vector<signed_term>& a, const std::vector<signed_term>& b)
{
    loan::exact_sum difference = sum_of(a);
    loan::subtract(difference, sum_of(b));
    return std::string(loan::amount_text(difference).view());
}

// The text of one sum plus another.
std::string sum_text(const std::vector<signed_term>& a, const std::vector<signed_term>& b)
{
    loan::exact_sum sum = sum_of(a);
    loan::add(sum, sum_of(b));
    return std::string(loan::amount_text(sum).view());
}

// The terms with their signs turned: a + negated(b) is a - b.
std::vector<signed_term> negated(std::vector<signed_term> terms)
{
    for (signed_term& term : terms) term.subtract = !term.subtract;
    return terms;
}

std::string describe(const std::vector<signed_term>& terms)
{
    std::string text;
    for (const signed_term& term : terms) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, " %c%a", term.subtract ? '-' : '+', term.value);
        text += buffer;
    }
    return text;
}

TEST(exact_sum, rounds_the_exact_sum_to_cents)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct row {
        std::vector<signed_term> terms;
        const char* text;
    };
    const row rows[] = {
        {{}, "0.00"},
        // 0.3000000000000000166533453693773481063544750213623046875
        {{{false, 0.1}, {false, 0.2}}, "0.30"},
        // Exact halves of a cent go to the even cent, as for a double.
        {{{false, 0.0625}, {false, 0.0625}}, "0.12"},
        {{{false, 0.125}, {false, 0.25}}, "0.38"},
        {{{false, 1000.0}, {true, 999.875}}, "0.12"},
        // Differences that cancel, down to the smallest subnormal.
        {{{false, 1.0}, {true, 1.0}}, "0.00"},
        {{{false, tiny}, {true, tiny}}, "0.00"},
        {{{false, 1e300}, {false, tiny}, {true, 1e300}}, "0.00"},
        {{{false, 0.004}, {true, 0.01}}, "-0.01"},
        {{{false, 0.006}, {true, 0.01}}, "0.00"},
        // 9999999999999997952 + 2047.875 = 9999999999999999999.875, and a
        // little more that carries into the twentieth digit.
        {{{false, 9999999999999997952.0}, {false, 2047.875}}, "9999999999999999999.88"},
        {{{false, 9999999999999997952.0}, {false, 2047.9990234375}}, "10000000000000000000.00"},
        // From 10^19 on, digits are kept as for a double, the fraction
        // counting in the rounding of the last one.
        {{{false, 1e19}, {false, 0.5}}, "10000000000000000000.00"},
        {{{false, 1e19}, {false, 0.75}}, "10000000000000000001.00"},
        {{{false, 1e19}, {false, 1.5}}, "10000000000000000002.00"},
        {{{false, 1e19}, {false, 1023.9990234375}}, "10000000000000001024.00"},
        {{{false, 1e20}, {false, 5000.0}}, "100000000000000005000.00"},
        {{{false, 1e22}, {false, 0.25}}, "10000000000000000000000.00"},
        // Beyond the largest double: 2 * 1e308 and 4 * 1e308 exactly.
        {{{false, 1e308}, {false, 1e308}}, "2.000000000000000022000000000000000000000e+308"},
        {{{false, 1e308}, {false, 1e308}, {false, 1e308}, {false, 1e308}},
         "4.000000000000000044000000000000000000000e+308"},
        {{{true, 1e308}, {true, 1e308}}, "-2.000000000000000022000000000000000000000e+308"},
        // Infinities carry; both signs give NaN.
        {{{false, 1.0}, {false, inf}}, "+INF"},
        {{{false, 1.0}, {true, inf}}, "-INF"},
        {{{false, inf}, {true, inf}}, "+NAN"},
        {{{false, inf}, {false, inf}}, "+INF"},
    };
    for (const row& r : rows) {
        EXPECT_EQ(text_of(r.terms), r.text) << describe(r.terms);
        EXPECT_EQ(loan_test::reference_amount_text(r.terms), r.text) << "reference:" << describe(r.terms);
    }
}

double random_double(std::mt19937_64& random)
{
    // Any finite bit pattern: every magnitude from subnormal to the largest.
    for (;;) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) return value;
    }
}

TEST(exact_sum, one_double_is_written_as_amount_text_writes_it)
{
    std::mt19937_64 random(61);
    std::uniform_real_distribution<double> everyday(-1e6, 1e6);
    const long count = loan_test::scaled_count(200000);
    for (long i = 0; i < count; ++i) {
        const double value = i % 2 == 0 ? random_double(random) : std::round(everyday(random) * 8) / 8;
        loan::exact_sum sum;
        loan::add(sum, value);
        ASSERT_EQ(loan::amount_text(sum).view(), loan::amount_text(value).view()) << std::hexfloat << value;
        // From 10^19 on both texts come from the same writer, so every few
        // values the double's text is held to the reference as well.
        if (i % 32 == 0) {
            ASSERT_EQ(loan::amount_text(value).view(), loan_test::reference_amount_text({{false, value}}))
                << std::hexfloat << value;
        }
    }
}

TEST(exact_sum, sums_match_the_decimal_reference)
{
    std::mt19937_64 random(62);
    std::uniform_real_distribution<double> everyday(-1e5, 1e5);
    std::uniform_int_distribution<int> terms_count(2, 6);
    const long count = loan_test::scaled_count(2000);
    for (long i = 0; i < count; ++i) {
        std::vector<signed_term> terms;
        const int n = terms_count(random);
        // Everyday amounts in cents and eighths; any doubles at all; both
        // mixed; or one amount about 10^19, where the cents end and the
        // fraction still counts, beside everyday ones.
        const long kind = i % 4;
        for (int k = 0; k < n; ++k) {
            double value = k % 2 == 0 ? std::round(everyday(random) * 100) / 100 : std::round(everyday(random) * 8) / 8;
            if (kind == 1 || (kind == 2 && k % 2 == 0)) value = random_double(random);
            if (kind == 3 && k == 0) value = std::ldexp(everyday(random), 50);
            terms.push_back({(random() & 1) != 0, value});
        }
        ASSERT_EQ(text_of(terms), loan_test::reference_amount_text(terms)) << describe(terms);
    }
}

TEST(exact_sum, one_sum_less_or_plus_another)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct row {
        std::vector<signed_term> a;
        std::vector<signed_term> b;
        const char* text;
    };
    const row rows[] = {
        {{}, {}, "0.00"},
        {{{false, 6500.0}}, {{false, 6000.0}}, "500.00"},
        {{{false, 6000.0}}, {{false, 6500.0}}, "-500.00"},
        // Equal sums of different terms cancel to nothing.
        {{{false, 0.1}, {false, 0.2}}, {{false, 0.2}, {false, 0.1}}, "0.00"},
        // Borrows through every word up to the sign: a small sum less a
        // large one, and a negative sum less a positive one.
        {{{false, 1.0}, {false, tiny}}, {{false, 1e300}}, "-1.000000000000000052500000000000000000000e+300"},
        {{{true, 1e308}, {true, 1e308}},
         {{false, 1e308}, {false, 1e308}},
         "-4.000000000000000044000000000000000000000e+308"},
        // Half cents that only the exact difference shows: 0.125 - 0.0 and
        // 1000.125 - 1000.0 are ties that go to the even cent.
        {{{false, 1000.125}}, {{false, 1000.0}}, "0.12"},
        {{{false, 1000.375}}, {{false, 0.0}}, "1000.38"},
        // Infinities as IEEE subtraction has them.
        {{{false, inf}}, {{false, 1.0}}, "+INF"},
        {{{false, 1.0}}, {{false, inf}}, "-INF"},
        {{{false, 1.0}}, {{true, inf}}, "+INF"},
        {{{false, inf}}, {{false, inf}}, "+NAN"},
        {{{false, inf}}, {{true, inf}}, "+INF"},
        {{{true, inf}}, {{true, inf}}, "+NAN"},
        {{{false, inf}, {true, inf}}, {{false, 1.0}}, "+NAN"},
        {{{false, 1.0}}, {{false, nan}}, "+NAN"},
    };
    for (const row& r : rows) {
        const std::vector<signed_term> terms = loan_test::difference_terms(r.a, r.b);
        EXPECT_EQ(difference_text(r.a, r.b), r.text) << describe(r.a) << " less" << describe(r.b);
        EXPECT_EQ(sum_text(r.a, negated(r.b)), r.text) << describe(r.a) << " plus" << describe(negated(r.b));
        EXPECT_EQ(loan_test::reference_amount_text(terms), r.text) << "reference:" << describe(terms);
    }
    std::mt19937_64 random(64);
    std::uniform_real_distribution<double> everyday(-1e5, 1e5);
    for (long i = 0; i < loan_test::scaled_count(2000); ++i) {
        std::vector<signed_term> sums[2];
        for (std::vector<signed_term>& terms : sums) {
            const int n = static_cast<int>(random() % 5);
            for (int k = 0; k < n; ++k) {
                const double value = i % 3 == 0 ? random_double(random) : std::round(everyday(random) * 100) / 100;
                terms.push_back({(random() & 1) != 0, value});
            }
        }
        // Often the same terms on both sides, one of them changed.
        if (i % 4 == 1 && !sums[0].empty()) {
            sums[1] = sums[0];
            sums[1][0].value = std::round(everyday(random) * 100) / 100;
        }
        ASSERT_EQ(difference_text(sums[0], sums[1]),
                  loan_test::reference_amount_text(loan_test::difference_terms(sums[0], sums[1])))
            << describe(sums[0]) << " less" << describe(sums[1]);
        std::vector<signed_term> both = sums[0];
        both.insert(both.end(), sums[1].begin(), sums[1].end());
        ASSERT_EQ(sum_text(sums[0], sums[1]), loan_test::reference_amount_text(both))
            << describe(sums[0]) << " plus" << describe(sums[1]);
    }
}

}  // namespace
