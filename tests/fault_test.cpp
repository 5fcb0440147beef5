// The real program under hostile input and broken streams: huge tokens and
// floods of white space in bounded memory, binary bytes, a full disk, a closed
// pipe (a quiet end, whatever the parent did with SIGPIPE), a file-size limit,
// standard input closed, a directory or a non-blocking pipe, a non-blocking
// slow reader, thousands of scenarios on one line, and command-line arguments
// that must leave standard input unread.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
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
#include "process_runner.hpp"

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

// One run of the program. Its scratch files are named after `name`, so that
// tests may run in parallel.
struct run_request {
    std::string name{};
    // The file on standard input; empty: standard input closed.
    std::string input_path{};
    // A descriptor of the test's as standard input instead, when not -1.
    int input = -1;
    output_target target = output_target::file;
    // A descriptor of the test's as standard output instead, when not -1.
    int output = -1;
    // Runs in the child just before the program starts, to change its limits
    // or signals.
    std::function<void()> in_child = [] {};
    std::vector<std::string> arguments{};
};

struct program_run {
    loan_test::program_end end;
    std::string out;  // what went to the output file
    std::string err;
};

std::string scratch(const std::string& name) { return std::string(LOAN_PROJECTION_SCRATCH_DIR) + "/" + name; }

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whether a call that sets up a run failed; if so, the test fails saying why.
bool setup_failed(const std::string& failure)
{
    if (failure.empty()) return false;
    ADD_FAILURE() << "cannot run the program: " << failure;
    return true;
}

// Runs the program and returns how it ended, its output and its messages. A
// run that cannot be set up fails the test and has status -1.
program_run run_program(const run_request& request)
{
    using loan_test::open_file;
    const std::string out_path = scratch(request.name + ".out");
    const std::string err_path = scratch(request.name + ".err");
    loan_test::standard_streams streams{request.input, request.output, -1};
    loan_test::opened_descriptor input;
    if (request.input < 0 && !request.input_path.empty()) {
        input = open_file(request.input_path, O_RDONLY);
        if (setup_failed(input.failure)) return {};
        streams.input = input.fd.get();
    }
    loan_test::opened_descriptor output;
    loan_test::opened_pipe unread_pipe;
    if (request.output < 0) {
        switch (request.target) {
        case output_target::file:
            output = open_file(out_path, O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case output_target::full_device:
            output = open_file("/dev/full", O_WRONLY);
            break;
        case output_target::closed_pipe:
            // Nobody will ever read it: the read end is closed before the
            // program starts, so that its first write fails with a broken
            // pipe however quickly it writes (into a pipe still open for
            // reading, a short output could all fit before the close).
            unread_pipe = loan_test::open_pipe();
            output.failure = unread_pipe.failure;
            output.fd = std::move(unread_pipe.write_end);
            unread_pipe.read_end.reset();
            break;
        }
        if (setup_failed(output.failure)) return {};
        streams.output = output.fd.get();
    }
    const loan_test::opened_descriptor error = open_file(err_path, O_WRONLY | O_CREAT | O_TRUNC);
    if (setup_failed(error.failure)) return {};
    streams.error = error.fd.get();
    const loan_test::started_program child =
        loan_test::start_program(LOAN_PROJECTION_PROGRAM, request.arguments, streams, request.in_child);
    if (setup_failed(child.failure)) return {};
    // The program has its own copies of these now.
    input.fd.reset();
    output.fd.reset();
    program_run run;
    run.end = loan_test::wait_for_end(child.id);
    if (request.output < 0 && request.target == output_target::file) run.out = slurp(out_path);
    run.err = slurp(err_path);
    return run;
}

// Writes `head`, then `count` copies of `fill`, then `tail` to a scratch file.
std::string make_input(const std::string& name, const std::string& head, char fill, std::size_t count,
                       const std::string& tail)
{
    const std::string path = scratch(name);
    std::ofstream out(path, std::ios::binary);
    if (!out) ADD_FAILURE() << "cannot create " << path;
    out << head;
    const std::string block(1 << 20, fill);
    for (std::size_t left = count; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
    out << tail;
    out.close();
    if (!out) ADD_FAILURE() << "cannot write " << path;
    return path;
}

void expect_bounded_memory(const program_run& run)
{
    std::cout << "peak resident memory: " << run.end.peak_kib << " KiB\n";
    if (!sanitized) {
        EXPECT_LT(run.end.peak_kib, memory_ceiling_kib);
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
        const program_run run = run_program({.name = r.name, .input_path = path});
        std::remove(path.c_str());
        EXPECT_EQ(run.end.status, r.status) << r.name;
        EXPECT_EQ(run.out, r.out) << r.name;
        EXPECT_EQ(run.err, r.err) << r.name;
        expect_bounded_memory(run);
    }
}

TEST(faults, binary_bytes_fail_cleanly)
{
    const std::string name = "binary";
    const auto path = make_input(name + ".in", std::string("5 1000 \x7f\x00\xff", 10), '\0', 1000, "");
    const program_run run = run_program({.name = name, .input_path = path});
    std::remove(path.c_str());
    EXPECT_EQ(run.end.status, 1);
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
            {.name = name, .input_path = path, .target = output_target::full_device, .arguments = arguments});
        std::remove(path.c_str());
        EXPECT_EQ(run.end.status, 1) << arguments.size();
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
        const program_run run = run_program(
            {.name = r.name, .input_path = path, .target = output_target::closed_pipe, .in_child = r.in_child});
        std::remove(path.c_str());
        EXPECT_EQ(run.end.status, 128 + SIGPIPE) << r.name;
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
        loan_test::opened_pipe input = loan_test::open_pipe();
        ASSERT_EQ(input.failure, "");
        ASSERT_EQ(write(input.write_end.get(), sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        input.write_end.reset();
        const program_run run =
            run_program({.name = "arguments", .input = input.read_end.get(), .arguments = r.arguments});
        char left[64];
        const ssize_t n = read(input.read_end.get(), left, sizeof left);
        EXPECT_EQ(std::string(left, n > 0 ? static_cast<std::size_t>(n) : 0), sent) << r.arguments[0];
        EXPECT_EQ(run.end.status, r.status) << r.arguments[0];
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
        const program_run run = run_program({.name = r.name, .input_path = r.input_path});
        EXPECT_EQ(run.end.status, 1) << r.name;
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
    const program_run run = run_program({.name = name, .input_path = path, .in_child = [] {
                                             const rlimit limit{1000, 1000};
                                             setrlimit(RLIMIT_FSIZE, &limit);
                                         }});
    std::remove(path.c_str());
    EXPECT_EQ(run.end.status, 1);
    EXPECT_EQ(run.err, "loan-projection: cannot write to standard output: File too large\n");
    EXPECT_EQ(run.out.size(), 1000U);
}

// Sets O_NONBLOCK on a descriptor, as a parent process may leave it.
void make_non_blocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    ASSERT_NE(flags, -1) << loan_test::failure_of("fcntl");
    ASSERT_NE(fcntl(fd, F_SETFL, flags | O_NONBLOCK), -1) << loan_test::failure_of("fcntl");
}

TEST(faults, non_blocking_input_that_arrives_late_is_waited_for)
{
    loan_test::opened_pipe input = loan_test::open_pipe();
    ASSERT_EQ(input.failure, "");
    ASSERT_NO_FATAL_FAILURE(make_non_blocking(input.read_end.get()));
    std::thread typist([write_end = std::move(input.write_end)]() mutable {
        // Nothing is ready when the program first reads; the numbers come later.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string first = "5 1000";
        ASSERT_EQ(write(write_end.get(), first.data(), first.size()), static_cast<ssize_t>(first.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string rest = " 500\n-1\n";
        ASSERT_EQ(write(write_end.get(), rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
        write_end.reset();
    });
    const auto started = std::chrono::steady_clock::now();
    const program_run run = run_program({.name = "late_input", .input = input.read_end.get()});
    typist.join();
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(run.end.status, 0) << run.err;
    EXPECT_EQ(run.out, rate_prompt + amounts_prompt + table_5_1000_500 + rate_prompt);
    EXPECT_EQ(run.err, "");
    EXPECT_GE(elapsed, std::chrono::milliseconds(600));
    // Waiting, not spinning: a program that retried its read while nothing
    // was there would make thousands of read calls in 600 ms, however busy
    // the machine; one that waits makes a few (the loader's included).
    ASSERT_GE(run.end.read_calls, 0) << "this system does not count read calls";
    EXPECT_LT(run.end.read_calls, 200);
    std::cout << run.end.read_calls << " read calls\n";
}

TEST(faults, a_non_blocking_output_with_a_slow_reader_loses_nothing)
{
    constexpr int scenarios = 1000;  // about 480 KB of output, far beyond a pipe's buffer
    std::string line;
    for (int i = 0; i < scenarios; ++i) line += "5 1000 500 ";
    const std::string name = "slow_reader";
    const auto path = make_input(name + ".in", line + "-1", ' ', 0, "");
    loan_test::opened_pipe output = loan_test::open_pipe();
    ASSERT_EQ(output.failure, "");
    ASSERT_NO_FATAL_FAILURE(make_non_blocking(output.write_end.get()));
    std::string received;
    std::thread reader([read_end = output.read_end.get(), &received] {
        char buffer[4096];
        for (;;) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            const ssize_t n = read(read_end, buffer, sizeof buffer);
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
        }
    });
    const program_run run = run_program({.name = name, .input_path = path, .output = output.write_end.get()});
    // The program has ended: the reader sees the end of the pipe once it has all.
    output.write_end.reset();
    reader.join();
    std::remove(path.c_str());
    EXPECT_EQ(run.end.status, 0) << run.err;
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
    const program_run run = run_program({.name = name, .input_path = path});
    std::remove(path.c_str());
    EXPECT_EQ(run.end.status, 0) << run.err;
    std::string expected = rate_prompt;
    for (int i = 0; i < scenarios; ++i) expected += amounts_prompt + table_5_1000_500 + rate_prompt;
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
    expect_bounded_memory(run);
}

}  // namespace
