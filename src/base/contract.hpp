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

// One string, made by the macro: no formatting code is pulled into the
// program (or into the page's module) for a message that should never show.
[[noreturn]] inline void bound_failed(const char* message)
{
    static_cast<void>(std::fputs(message, stderr));
    std::abort();
}

}  // namespace loan

#define LOAN_CONTRACT_TEXT(x) #x
#define LOAN_CONTRACT_LINE(line) LOAN_CONTRACT_TEXT(line)
// An expression, so that it fits wherever an assert does.
#define LOAN_CHECK_BOUND(condition) \
    ((condition)                    \
         ? static_cast<void>(0)     \
         : ::loan::bound_failed(__FILE__ ":" LOAN_CONTRACT_LINE(__LINE__) ": bound violated: " #condition "\n"))
