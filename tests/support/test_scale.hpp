// How many random cases the differential tests run: the count they name, times
// LOAN_PROJECTION_TEST_SCALE from the environment (1 when unset), so that a
// long run of hundreds of millions of cases needs no other build.
#pragma once

#include <cstdlib>

namespace loan_test {

// The environment is read once: tests call this in their loops' conditions.
inline long scaled_count(long count)
{
    static const long factor = [] {
        const char* scale = std::getenv("LOAN_PROJECTION_TEST_SCALE");
        return scale == nullptr ? 1 : std::strtol(scale, nullptr, 10);
    }();
    return factor > 0 ? count * factor : count;
}

}  // namespace loan_test
