// A bound that guards memory stops the program in every build, release builds
// included. This file is compiled as a release build compiles the program,
// with NDEBUG set, so that assert is off here; the bounds checked inline
// (fixed text, a schedule's years) must still stop the program, and so must
// those of the compiled units (a big integer's storage, a schedule's length).
#define NDEBUG
#include <gtest/gtest.h>

#include <cassert>

#include "big_integer.hpp"
#include "fixed_text.hpp"
#include "projection.hpp"
#include "projection_testing.hpp"

namespace {

TEST(contract_death, bounds_are_checked_with_assertions_off)
{
    // Shows that this file does compile without assertions.
    assert(false);

    struct row {
        const char* what;
        void (*overrun)();
    };
    const row rows[] = {
        {"text appended past the storage",
         [] {
             loan::fixed_text<3> text;
             text.append("four");
         }},
        {"a character pushed past the storage",
         [] {
             loan::fixed_text<1> text;
             text.push_back('a');
             text.push_back('b');
         }},
        {"padding past the storage",
         [] {
             loan::fixed_text<4> text;
             text.append("ab");
             text.append(3, ' ');
         }},
        {"a big integer shifted past its words",
         [] {
             loan::big_integer value = loan::big_integer_of(1);
             loan::shift_left(value, 32 * static_cast<int>(loan::big_integer::capacity));
         }},
        {"a year past the schedule's last",
         [] {
             const loan::testing::row_schedule schedule = loan::testing::project_schedule(5, 1000, 500, 4);
             static_cast<void>(loan::testing::balance_at(schedule, schedule.years));
         }},
        {"a schedule longer than its storage",
         [] { static_cast<void>(loan::testing::project_schedule(5, 1000, 0, loan::last_study_years + 1)); }},
    };
    for (const row& r : rows) EXPECT_DEATH(r.overrun(), "bound violated") << r.what;
}

}  // namespace
