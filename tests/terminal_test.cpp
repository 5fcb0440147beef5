// The program at a real (pseudo-)terminal: the prompt shows before any input,
// a blank line does not repeat it, the table follows Enter, and whatever ends
// the dialogue, the terminal's cursor is left at the start of a line: after a
// prompt the program ends the line itself (the end of the input, a message, a
// negative rate typed ahead), after the user's Enter it writes nothing more.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "expected_text.hpp"
#include "process_runner.hpp"

namespace {

using loan_test::amounts_prompt;
using loan_test::rate_prompt;
using loan_test::table_5_1000_500;
using std::chrono::milliseconds;

// Ctrl-D: at the start of a line the terminal's end of input; after text it
// hands that text to the program without a line end.
const std::string end_of_input_key = "\x04";

// The program on a new pseudo-terminal as its standard input, output and
// error, and its controlling terminal; everything it and the terminal's echo
// show is read from the master.
class terminal_session {
public:
    terminal_session()
    {
        master_ = loan_test::owned_descriptor(posix_openpt(O_RDWR | O_NOCTTY));
        if (master_.get() < 0) {
            failure_ = loan_test::failure_of("posix_openpt");
            return;
        }
        if (fcntl(master_.get(), F_SETFD, FD_CLOEXEC) != 0 || grantpt(master_.get()) != 0 ||
            unlockpt(master_.get()) != 0) {
            failure_ = loan_test::failure_of("setting up the terminal");
            return;
        }
        const char* const slave_name = ptsname(master_.get());
        if (slave_name == nullptr) {
            failure_ = loan_test::failure_of("ptsname");
            return;
        }
        const loan_test::opened_descriptor slave = loan_test::open_file(slave_name, O_RDWR | O_NOCTTY);
        if (!slave.failure.empty()) {
            failure_ = slave.failure;
            return;
        }
        // Pass the program's bytes through unchanged (no LF to CR LF mapping)
        // so they can be compared exactly; echo and line editing stay as a
        // user's terminal has them.
        termios settings{};
        if (tcgetattr(slave.fd.get(), &settings) != 0) {
            failure_ = loan_test::failure_of("tcgetattr");
            return;
        }
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        if (tcsetattr(slave.fd.get(), TCSANOW, &settings) != 0) {
            failure_ = loan_test::failure_of("tcsetattr");
            return;
        }
        const int terminal = slave.fd.get();
        const loan_test::started_program started =
            loan_test::start_program(LOAN_PROJECTION_PROGRAM, {}, {terminal, terminal, terminal}, [] {
                // A session of its own, with the terminal as its controlling one.
                if (setsid() < 0 || ioctl(0, TIOCSCTTY, 0) != 0) _exit(127);
            });
        failure_ = started.failure;
        child_ = started.id;
    }
    terminal_session(const terminal_session&) = delete;
    terminal_session& operator=(const terminal_session&) = delete;

    ~terminal_session()
    {
        if (child_ > 0 && !reaped_) loan_test::stop_program(child_);
    }

    [[nodiscard]] bool started() const { return child_ > 0; }
    // Why the session could not start.
    [[nodiscard]] const std::string& failure() const { return failure_; }

    // Reads from the terminal until everything seen so far ends in `text`
    // or the time is up; returns everything seen.
    const std::string& read_until(const std::string& text, milliseconds limit = milliseconds(5000))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!seen_.ends_with(text)) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{master_.get(), POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[512];
            const ssize_t n = read(master_.get(), buffer, sizeof buffer);
            if (n <= 0) break;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        return seen_;
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master_.get(), keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Waits for the program to end, reading what it still shows; its exit
    // status (128 plus the signal's number for a signal), or -1 when it has
    // not ended in time.
    int exit_status()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::optional<loan_test::program_end> end;
        while (!(end = loan_test::end_if_ended(child_))) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            read_until("\x01never", milliseconds(50));
        }
        reaped_ = true;
        // What the program wrote last may still wait in the terminal.
        read_until("\x01never", milliseconds(50));
        return end->status;
    }

    [[nodiscard]] const std::string& seen() const { return seen_; }

private:
    loan_test::owned_descriptor master_;
    pid_t child_ = -1;
    bool reaped_ = false;
    std::string seen_;
    std::string failure_;
};

TEST(terminal, prompt_blank_line_table_and_stop)
{
    terminal_session session;
    ASSERT_TRUE(session.started()) << session.failure();
    // The prompt is on the screen before anything is typed.
    EXPECT_EQ(session.read_until(rate_prompt), rate_prompt);

    // A blank line is only echoed; the program keeps waiting without a new prompt.
    session.type("\n");
    EXPECT_EQ(session.read_until(rate_prompt + "\n" + rate_prompt, milliseconds(500)), rate_prompt + "\n");

    session.type("5\n");
    EXPECT_EQ(session.read_until(amounts_prompt), rate_prompt + "\n5\n" + amounts_prompt);

    session.type("1000 500\n");
    EXPECT_EQ(session.read_until(table_5_1000_500 + rate_prompt),
              rate_prompt + "\n5\n" + amounts_prompt + "1000 500\n" + table_5_1000_500 + rate_prompt);

    session.type("-1\n");
    EXPECT_EQ(session.exit_status(), 0);
    EXPECT_TRUE(session.seen().ends_with(rate_prompt + "-1\n")) << session.seen();
}

TEST(terminal, the_cursor_is_left_at_the_start_of_a_line)
{
    const std::string message = "loan-projection: ";
    struct step {
        std::string shown;  // what the terminal must show, in the end, before the keys are typed
        std::string keys;
    };
    struct row {
        std::vector<step> steps;
        std::string shown;  // everything the terminal shows, echo included
        int status;
    };
    const std::string one_pass = rate_prompt + "5 1000 500\n" + amounts_prompt + table_5_1000_500 + rate_prompt;
    const row rows[] = {
        // The end of the input at each prompt: the program ends the prompt's line.
        {{{rate_prompt, end_of_input_key}}, rate_prompt + "\r\n", 0},
        {{{rate_prompt, "5\n"}, {amounts_prompt, end_of_input_key}},
         rate_prompt + "5\n" + amounts_prompt + "\r\n" + message + "expected the loan amount, found the end of input\n",
         1},
        {{{rate_prompt, "5 1000 500\n"}, {table_5_1000_500 + rate_prompt, end_of_input_key}}, one_pass + "\r\n", 0},
        // After one amount and Enter the cursor is already at the start of a line.
        {{{rate_prompt, "5\n"}, {amounts_prompt, "1000\n" + end_of_input_key}},
         rate_prompt + "5\n" + amounts_prompt + "1000\n" + message +
             "expected the payment amount, found the end of input\n",
         1},
        // Ctrl-D after text does not end the line; a second one ends the input.
        {{{rate_prompt, "-1" + end_of_input_key + end_of_input_key}}, rate_prompt + "-1\r\n", 0},
        // A negative rate typed with Enter: nothing more is written.
        {{{rate_prompt, "-1\n"}}, rate_prompt + "-1\n", 0},
        // Typed ahead on one line, the negative rate is read after the next prompt is shown.
        {{{rate_prompt, "5 1000 500 -1\n"}},
         rate_prompt + "5 1000 500 -1\n" + amounts_prompt + table_5_1000_500 + rate_prompt + "\r\n",
         0},
        // A message never shares the line of a prompt.
        {{{rate_prompt, "5 1000 abc\n"}},
         rate_prompt + "5 1000 abc\n" + amounts_prompt + "\r\n" + message + "expected the payment amount, found 'a'\n",
         1},
        {{{rate_prompt, "5%\n"}},
         rate_prompt + "5%\n" + amounts_prompt + "\r\n" + message +
             "in \"5%\", 5 was read as the interest rate; '%' is not part of a number, so the loan amount cannot "
             "begin there\n",
         1},
    };
    for (const row& r : rows) {
        terminal_session session;
        ASSERT_TRUE(session.started()) << session.failure();
        for (const step& s : r.steps) {
            session.read_until(s.shown);
            session.type(s.keys);
        }
        EXPECT_EQ(session.exit_status(), r.status) << r.shown;
        EXPECT_EQ(session.seen(), r.shown);
    }
}

}  // namespace
