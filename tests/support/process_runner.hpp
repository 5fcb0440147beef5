// Starting the real program as a child process and seeing how it ended, for
// the tests that drive it through files, pipes and terminals (POSIX only).
// Every descriptor made here closes on exec, so a child inherits only the
// three standard streams it is given. Calls that can fail return what went
// wrong in words, for the test to report; nothing here aborts or throws.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace loan_test {

// An open descriptor, closed when dropped; moved, never copied.
class owned_descriptor {
public:
    owned_descriptor() = default;
    explicit owned_descriptor(int fd) : fd_(fd) {}
    owned_descriptor(owned_descriptor&& other) noexcept : fd_(other.release()) {}
    owned_descriptor& operator=(owned_descriptor&& other) noexcept;
    owned_descriptor(const owned_descriptor&) = delete;
    owned_descriptor& operator=(const owned_descriptor&) = delete;
    ~owned_descriptor() { reset(); }

    [[nodiscard]] int get() const { return fd_; }
    int release();
    void reset();

private:
    int fd_ = -1;
};

// A descriptor, or (with fd empty) why it could not be made.
struct opened_descriptor {
    owned_descriptor fd;
    std::string failure;  // empty when the call worked
};

struct opened_pipe {
    owned_descriptor read_end;
    owned_descriptor write_end;
    std::string failure;  // empty when the call worked
};

// A call that has just failed, and why, in words ("open x: No such file or
// directory", from errno).
std::string failure_of(const std::string& call);

// open(2), with the mode for a file it creates.
opened_descriptor open_file(const std::string& path, int flags, mode_t mode = 0644);
opened_pipe open_pipe();

// The descriptors a child gets as its standard input, output and error; -1
// leaves that stream closed. They must not be 0, 1 or 2 themselves.
struct standard_streams {
    int input = -1;
    int output = -1;
    int error = -1;
};

// A started child, or why it could not be started.
struct started_program {
    pid_t id = -1;
    std::string failure;  // empty when the child was started
};

// Starts `program` with `arguments` and `streams`. `in_child` runs in the
// child once its streams are in place, just before the program starts, to
// change its limits, signals or terminal; it may only make async-signal-safe
// calls (the parent may have threads). A child that cannot start the program
// ends with status 127.
started_program start_program(
    const std::string& program, const std::vector<std::string>& arguments, const standard_streams& streams,
    const std::function<void()>& in_child = [] {});

// How a child ended. `status` is its exit status, or 128 plus the number of
// the signal that ended it, as a shell shows it.
struct program_end {
    int status = -1;
    long peak_kib = 0;  // peak resident memory
    // The read system calls it made, as the kernel counts them (the "syscr"
    // of /proc/PID/io), or -1 where the system does not say.
    long read_calls = -1;
};

// Waits for the child to end and reaps it.
program_end wait_for_end(pid_t child);

// The child's end, reaped, if it has ended; otherwise nothing, at once.
std::optional<program_end> end_if_ended(pid_t child);

// Kills a child not reaped yet, and reaps it.
void stop_program(pid_t child);

}  // namespace loan_test
