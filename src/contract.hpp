// The program's one contract policy. A bound that guards memory is checked in
// every build with LOAN_CHECK_BOUND and ends the process with a message when it
// fails: writing past storage is never acceptable, not even in a release build.
// Every other precondition or invariant is stated with the standard assert,
// which the test and sanitize builds keep and release builds drop.
#pragma once

#include <cassert>
#include <cstdio>
#include <cstdlib>

namespace loan {

[[noreturn]] inline void bound_failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: bound violated: %s\n", file, line, condition);
    std::abort();
}

}  // namespace loan

// An expression, so that it fits wherever an assert does.
#define LOAN_CHECK_BOUND(condition) \
    ((condition) ? static_cast<void>(0) : ::loan::bound_failed(#condition, __FILE__, __LINE__))
