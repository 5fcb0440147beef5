// The real program under hostile input and broken streams: huge tokens and
// floods of white space in bounded memory, binary bytes, a full disk, a closed
// pipe (a quiet end, whatever the parent did with SIGPIPE), a file-size limit,
// standard input closed, a directory or a non-blocking pipe, a non-blocking
// slow reader, thousands of scenarios on one line, and command-line arguments
// that must leave standard input unread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "expected_text.hpp"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Peak resident memory allowed for any run, in KiB. The program keeps one
// 512-byte input block, one output buffer and at most about 800 digits of a
// token, so its peak is that of an empty C++ program.
constexpr long memory_ceiling_kib = 4 * 1024;

using loan_test::amounts_prompt;
using loan_test::rate_prompt;
using loan_test::table_5_1000_500;

enum class output_target { file, full_device, closed_pipe };

struct program_run {
    int status = -1;
    std::string out;
    std::string err;
    long peak_kib = 0;
    // The read system calls the process made, as the kernel counts them
    // (/proc/PID/io), or -1 where the system does not say.
    long read_calls = -1;
};

std::string scratch(const std::string& name) { return std::string(LOAN_PROJECTION_SCRATCH_DIR) + "/" + name; }

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The "syscr" count of /proc/PID/io: every read system call, whether it
// delivered bytes or failed with EAGAIN. -1 where the file is missing.
long read_calls_of(pid_t process)
{
    std::ifstream io("/proc/" + std::to_string(process) + "/io");
    for (std::string key; io >> key;) {
        long value = -1;
        io >> value;
        if (key == "syscr:") return value;
    }
    return -1;
}

// Runs the program with standard input from `input_path` (or closed when it is
// empty) and returns its status, output, messages and peak resident memory.
// Output files are named after `name`, so that tests may run in parallel.
// `in_child` runs in the child just before the program starts, to change its
// streams, limits or signals. The status of a program ended by a signal is
// 128 plus the signal's number, as a shell shows it.
program_run run_program(
    const std::string& name, const std::string& input_path, output_target target = output_target::file,
    const std::function<void()>& in_child = [] {}, const std::vector<std::string>& arguments = {})
{
    const std::string out_path = scratch(name + ".out");
    const std::string err_path = scratch(name + ".err");
    int pipe_ends[2] = {-1, -1};
    if (target == output_target::closed_pipe && pipe(pipe_ends) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        if (input_path.empty()) {
            close(0);
        } else {
            const int in = open(input_path.c_str(), O_RDONLY);
            dup2(in, 0);
            close(in);
        }
        int out = -1;
        switch (target) {
        case output_target::file:
            out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            break;
        case output_target::full_device:
            out = open("/dev/full", O_WRONLY);
            break;
        case output_target::closed_pipe:
            close(pipe_ends[0]);
            out = pipe_ends[1];
            break;
        }
        dup2(out, 1);
        close(out);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        close(err);
        in_child();
        std::vector<char*> argv{const_cast<char*>(LOAN_PROJECTION_PROGRAM)};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(LOAN_PROJECTION_PROGRAM, argv.data());
        _exit(127);
    }
    if (target == output_target::closed_pipe) {
        // Nobody will ever read: the first write fails with a broken pipe.
        close(pipe_ends[0]);
        close(pipe_ends[1]);
    }
    program_run run;
    // The process is left unreaped at first, so that its counters can still
    // be read once it has ended.
    siginfo_t ended{};
    waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT);
    run.read_calls = read_calls_of(child);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peak_kib = usage.ru_maxrss;
    if (target == output_target::file) run.out = slurp(out_path);
    run.err = slurp(err_path);
    return run;
}

// Writes `head`, then `count` copies of `fill`, then `tail` to a scratch file.
std::string make_input(const std::string& name, const std::string& head, char fill, std::size_t count,
                       const std::string& tail)
{
    const std::string path = scratch(name);
    std::ofstream out(path, std::ios::binary);
    out << head;
    const std::string block(1 << 20, fill);
    for (std::size_t left = count; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
    return path;
}

void expect_bounded_memory(const program_run& run)
{
    std::cout << "peak resident memory: " << run.peak_kib << " KiB\n";
    if (!sanitized) {
        EXPECT_LT(run.peak_kib, memory_ceiling_kib);
    }
}

constexpr std::size_t fifty_megabytes = 50'000'000;

TEST(faults, fifty_megabyte_inputs_are_read_in_bounded_memory)
{
    const std::string one_pass = rate_prompt + amounts_prompt + table_5_1000_500 + rate_prompt;
    struct row {
        const char* name;
        std::string head;
        char fill;
        std::string tail;
        int status;
        std::string out;
        std::string err;
    };
    const row rows[] = {
        // 1 and fifty million zeros, scaled back down by the exponent: 1000.
        {"huge_token", "5 1", '0', "e-49999997 500 -1", 0, one_pass, ""},
        // Fifty million zeros after the point before the first digit: 1000 again.
        {"leading_zeros", "5 0.", '0', "1e50000004 500 -1", 0, one_pass, ""},
        {"white_space", "5", '\n', " 1000 500 -1", 0, one_pass, ""},
        {"huge_number", "5 ", '9', " 500 -1", 1, rate_prompt + amounts_prompt,
         "loan-projection: the loan amount is out of range: its magnitude exceeds 1.7976931348623157e308\n"},
    };
    for (const row& r : rows) {
        const auto path = make_input(std::string(r.name) + ".in", r.head, r.fill, fifty_megabytes, r.tail);
        const program_run run = run_program(r.name, path);
        std::remove(path.c_str());
        EXPECT_EQ(run.status, r.status) << r.name;
        EXPECT_EQ(run.out, r.out) << r.name;
        EXPECT_EQ(run.err, r.err) << r.name;
        expect_bounded_memory(run);
    }
}

TEST(faults, binary_bytes_fail_cleanly)
{
    const std::string name = "binary";
    const auto path = make_input(name + ".in", std::string("5 1000 \x7f\x00\xff", 10), '\0', 1000, "");
    const program_run run = run_program(name, path);
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, rate_prompt + amounts_prompt);
    EXPECT_EQ(run.err, "loan-projection: expected the payment amount, found byte 0x7F\n");
}

TEST(faults, output_that_cannot_be_written_is_reported)
{
    // The dialogue, and the help text.
    const std::vector<std::vector<std::string>> argument_lists = {{}, {"--help"}};
    for (const auto& arguments : argument_lists) {
        const std::string name = "full";
        const auto path = make_input(name + ".in", "5 1000 500 -1", ' ', 0, "");
        const program_run run = run_program(
            name, path, output_target::full_device, [] {}, arguments);
        std::remove(path.c_str());
        EXPECT_EQ(run.status, 1) << arguments.size();
        EXPECT_EQ(run.err, "loan-projection: cannot write to standard output: No space left on device\n")
            << arguments.size();
    }
}

TEST(faults, a_closed_pipe_ends_the_program_quietly)
{
    // Nobody reads the pipe: the first write fails, and the program ends as
    // SIGPIPE ends a filter, whether the parent left the signal to its default
    // action, ignored it (inherited across exec) or blocked it.
    struct row {
        const char* name;
        void (*in_child)();
    };
    const row rows[] = {
        {"pipe_default", [] { std::signal(SIGPIPE, SIG_DFL); }},
        {"pipe_ignored", [] { std::signal(SIGPIPE, SIG_IGN); }},
        {"pipe_blocked",
         [] {
             sigset_t pipe_signal;
             sigemptyset(&pipe_signal);
             sigaddset(&pipe_signal, SIGPIPE);
             sigprocmask(SIG_BLOCK, &pipe_signal, nullptr);
         }},
    };
    for (const row& r : rows) {
        const auto path = make_input(std::string(r.name) + ".in", "5 1000 500 -1", ' ', 0, "");
        const program_run run = run_program(r.name, path, output_target::closed_pipe, r.in_child);
        std::remove(path.c_str());
        EXPECT_EQ(run.status, 128 + SIGPIPE) << r.name;
        EXPECT_EQ(run.err, "") << r.name;
    }
}

TEST(faults, arguments_leave_standard_input_unread)
{
    // Help, version and a wrong argument read nothing: what was sent to the
    // program is still in the pipe afterwards.
    struct row {
        std::vector<std::string> arguments;
        int status;
        bool has_output;
        std::string err;
    };
    const row rows[] = {
        {{"--help"}, 0, true, ""},
        {{"--version"}, 0, true, ""},
        {{"--bogus"}, 2, false, "loan-projection: unrecognized option '--bogus' (try 'loan-projection --help')\n"},
        {{"extra"}, 2, false, "loan-projection: extra operand 'extra' (try 'loan-projection --help')\n"},
    };
    const std::string sent = "5 1000 500 -1\n";
    for (const row& r : rows) {
        int input[2] = {-1, -1};
        ASSERT_EQ(pipe(input), 0);
        ASSERT_EQ(write(input[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        close(input[1]);
        const program_run run = run_program(
            "arguments", "/dev/null", output_target::file,
            [input] {
                dup2(input[0], 0);
                close(input[0]);
            },
            r.arguments);
        char left[64];
        const ssize_t n = read(input[0], left, sizeof left);
        close(input[0]);
        EXPECT_EQ(std::string(left, n > 0 ? static_cast<std::size_t>(n) : 0), sent) << r.arguments[0];
        EXPECT_EQ(run.status, r.status) << r.arguments[0];
        EXPECT_EQ(!run.out.empty(), r.has_output) << r.arguments[0];
        EXPECT_EQ(run.out.find("Enter"), std::string::npos) << r.arguments[0];
        EXPECT_EQ(run.err, r.err) << r.arguments[0];
    }
}

TEST(faults, an_input_that_cannot_be_read_is_reported)
{
    struct row {
        const char* name;
        std::string input_path;  // empty: standard input closed
        const char* message;
    };
    const row rows[] = {
        {"closed_stdin", "", "loan-projection: cannot read standard input: Bad file descriptor\n"},
        {"directory_stdin", "/", "loan-projection: cannot read standard input: Is a directory\n"},
    };
    for (const row& r : rows) {
        const program_run run = run_program(r.name, r.input_path);
        EXPECT_EQ(run.status, 1) << r.name;
        EXPECT_EQ(run.out, rate_prompt) << r.name;
        EXPECT_EQ(run.err, r.message) << r.name;
    }
}

TEST(faults, a_file_size_limit_is_reported)
{
    const std::string name = "file_size_limit";
    std::string scenarios;
    for (int i = 0; i < 50; ++i) scenarios += "5 1000 500 ";
    const auto path = make_input(name + ".in", scenarios + "-1", ' ', 0, "");
    const program_run run = run_program(name, path, output_target::file, [] {
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "loan-projection: cannot write to standard output: File too large\n");
    EXPECT_EQ(run.out.size(), 1000U);
}

// Sets O_NONBLOCK on a descriptor, as a parent process may leave it.
void make_non_blocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

TEST(faults, non_blocking_input_that_arrives_late_is_waited_for)
{
    int input[2] = {-1, -1};
    ASSERT_EQ(pipe(input), 0);
    make_non_blocking(input[0]);
    std::thread typist([write_end = input[1]] {
        // Nothing is ready when the program first reads; the numbers come later.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string first = "5 1000";
        ASSERT_EQ(write(write_end, first.data(), first.size()), static_cast<ssize_t>(first.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string rest = " 500\n-1\n";
        ASSERT_EQ(write(write_end, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        close(write_end);
    });
    const auto started = std::chrono::steady_clock::now();
    const program_run run = run_program("late_input", "/dev/null", output_target::file, [input] {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
    });
    typist.join();
    close(input[0]);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, rate_prompt + amounts_prompt + table_5_1000_500 + rate_prompt);
    EXPECT_EQ(run.err, "");
    EXPECT_GE(elapsed, std::chrono::milliseconds(600));
    // Waiting, not spinning: a program that retried its read while nothing
    // was there would make thousands of read calls in 600 ms, however busy
    // the machine; one that waits makes a few (the loader's included).
    ASSERT_GE(run.read_calls, 0) << "this system does not count read calls";
    EXPECT_LT(run.read_calls, 200);
    std::cout << run.read_calls << " read calls\n";
}

TEST(faults, a_non_blocking_output_with_a_slow_reader_loses_nothing)
{
    constexpr int scenarios = 1000;  // about 480 KB of output, far beyond a pipe's buffer
    std::string line;
    for (int i = 0; i < scenarios; ++i) line += "5 1000 500 ";
    const std::string name = "slow_reader";
    const auto path = make_input(name + ".in", line + "-1", ' ', 0, "");
    int output[2] = {-1, -1};
    ASSERT_EQ(pipe(output), 0);
    make_non_blocking(output[1]);
    std::string received;
    std::thread reader([read_end = output[0], &received] {
        char buffer[4096];
        for (;;) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const ssize_t n = read(read_end, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
    });
    const program_run run = run_program(name, path, output_target::file, [output] {
        dup2(output[1], 1);
        close(output[1]);
        close(output[0]);
    });
    close(output[1]);
    reader.join();
    close(output[0]);
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string expected = rate_prompt;
    for (int i = 0; i < scenarios; ++i) expected += amounts_prompt + table_5_1000_500 + rate_prompt;
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

TEST(faults, thousands_of_scenarios_on_one_line)
{
    constexpr int scenarios = 5000;
    std::string line;
    for (int i = 0; i < scenarios; ++i) line += "5 1000 500 ";
    const std::string name = "many";
    const auto path = make_input(name + ".in", line + "-1", ' ', 0, "");
    const program_run run = run_program(name, path);
    std::remove(path.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string expected = rate_prompt;
    for (int i = 0; i < scenarios; ++i) expected += amounts_prompt + table_5_1000_500 + rate_prompt;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
    expect_bounded_memory(run);
}

}  // namespace
