// The program at a real (pseudo-)terminal: the prompt shows before any input,
// a blank line does not repeat it, the table follows Enter, and a message
// never shares the line of a prompt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "expected_text.hpp"

namespace {

using loan_test::rate_prompt;

class terminal_session : public ::testing::Test {
protected:
    void SetUp() override
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master_, 0);
        ASSERT_EQ(grantpt(master_), 0);
        ASSERT_EQ(unlockpt(master_), 0);
        const std::string slave_name = ptsname(master_);
        child_ = fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            setsid();
            const int slave = open(slave_name.c_str(), O_RDWR);
            if (slave < 0) _exit(127);
            // Pass the program's bytes through unchanged (no LF to CR LF
            // mapping) so they can be compared exactly; echo and line editing
            // stay as a user's terminal has them.
            termios settings{};
            tcgetattr(slave, &settings);
            settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(slave, TCSANOW, &settings);
            dup2(slave, 0);
            dup2(slave, 1);
            dup2(slave, 2);
            close(slave);
            close(master_);
            execl(LOAN_PROJECTION_PROGRAM, LOAN_PROJECTION_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
    }

    void TearDown() override
    {
        if (child_ > 0 && !reaped_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }

    // Reads from the terminal until `text` has appeared or the time is up;
    // returns everything read.
    std::string read_until(const std::string& text, std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (seen_.find(text) == std::string::npos) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[512];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            seen_.append(buffer, static_cast<std::size_t>(n));
        }
        return seen_;
    }

    std::string take_seen()
    {
        std::string s;
        s.swap(seen_);
        return s;
    }

    void type(const std::string& keys)
    {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    int exit_status()
    {
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (waitpid(child_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            read_until("\x01never", std::chrono::milliseconds(50));
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int master_ = -1;
    pid_t child_ = -1;
    bool reaped_ = false;
    std::string seen_;
};

TEST_F(terminal_session, prompt_blank_line_table_and_stop)
{
    using std::chrono::milliseconds;
    // The prompt is on the screen before anything is typed.
    EXPECT_EQ(read_until(rate_prompt, milliseconds(5000)), rate_prompt);
    take_seen();

    // A blank line is only echoed; the program keeps waiting without a new prompt.
    type("\n");
    const std::string after_blank = read_until(rate_prompt, milliseconds(500));
    EXPECT_EQ(after_blank.find("Enter"), std::string::npos) << after_blank;
    take_seen();

    type("5\n");
    EXPECT_NE(read_until("amounts: ", milliseconds(5000)).find("Enter loan and payment amounts: "), std::string::npos);
    take_seen();

    type("1000 500\n");
    const std::string table = read_until(rate_prompt, milliseconds(5000));
    EXPECT_NE(table.find(" Study Years   Graduation Debt  Payment Years \r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("     4             4525.63             13\r\n"), std::string::npos) << table;
    EXPECT_NE(table.find("    10            13206.79            100\r\n\r\n" + rate_prompt), std::string::npos)
        << table;

    type("-1\n");
    EXPECT_EQ(exit_status(), 0);
}

TEST_F(terminal_session, a_message_starts_on_a_line_of_its_own)
{
    using std::chrono::milliseconds;
    EXPECT_EQ(read_until(rate_prompt, milliseconds(5000)), rate_prompt);
    take_seen();
    // The amounts prompt is written after the line is read, so it is still
    // open when the payment turns out not to be a number.
    type("5 1000 abc\n");
    const std::string message = "loan-projection: expected the payment amount, found 'a'\r\n";
    const std::string seen = read_until(message, milliseconds(5000));
    EXPECT_NE(seen.find("Enter loan and payment amounts: \r\n" + message), std::string::npos) << seen;
    EXPECT_EQ(exit_status(), 1);
}

}  // namespace
