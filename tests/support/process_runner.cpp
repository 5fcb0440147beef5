#include "process_runner.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

namespace loan_test {

namespace {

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

// The child's end, if it has ended (or, with `wait`, once it has). The child
// is left unreaped at first, so that its counters can still be read.
std::optional<program_end> reap(pid_t child, bool wait)
{
    siginfo_t ended{};
    const int flags = WEXITED | WNOWAIT | (wait ? 0 : WNOHANG);
    int result = 0;
    while ((result = waitid(P_PID, static_cast<id_t>(child), &ended, flags)) != 0 && errno == EINTR) {
    }
    if (result != 0) return program_end{};       // not our child: status -1
    if (ended.si_pid == 0) return std::nullopt;  // still running
    program_end end;
    end.read_calls = read_calls_of(child);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    end.peak_kib = usage.ru_maxrss;
    return end;
}

}  // namespace

std::string failure_of(const std::string& call) { return call + ": " + std::strerror(errno); }

owned_descriptor& owned_descriptor::operator=(owned_descriptor&& other) noexcept
{
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int owned_descriptor::release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void owned_descriptor::reset()
{
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

opened_descriptor open_file(const std::string& path, int flags, mode_t mode)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC, mode);
    if (fd < 0) return {owned_descriptor(), failure_of("open " + path)};
    return {owned_descriptor(fd), ""};
}

opened_pipe open_pipe()
{
    int ends[2] = {-1, -1};
    if (pipe2(ends, O_CLOEXEC) != 0) return {owned_descriptor(), owned_descriptor(), failure_of("pipe")};
    return {owned_descriptor(ends[0]), owned_descriptor(ends[1]), ""};
}

started_program start_program(const std::string& program, const std::vector<std::string>& arguments,
                              const standard_streams& streams, const std::function<void()>& in_child)
{
    const int sources[3] = {streams.input, streams.output, streams.error};
    for (const int source : sources) {
        // dup2 onto a standard stream would replace the source of a later one.
        if (source >= 0 && source <= 2) return {-1, "a standard stream given as descriptor " + std::to_string(source)};
    }
    // Made before fork: the child of a process with threads must not allocate.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0) return {-1, failure_of("fork")};
    if (child == 0) {
        for (int target = 0; target < 3; ++target) {
            if (sources[target] < 0) {
                close(target);
            } else if (dup2(sources[target], target) != target) {
                _exit(127);
            }
        }
        in_child();
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return {child, ""};
}

program_end wait_for_end(pid_t child) { return *reap(child, true); }

std::optional<program_end> end_if_ended(pid_t child) { return reap(child, false); }

void stop_program(pid_t child)
{
    kill(child, SIGKILL);
    reap(child, true);
}

}  // namespace loan_test
