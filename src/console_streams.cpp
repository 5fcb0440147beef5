/*
 * Moves raw bytes between the program and descriptors 0, 1 and 2 through one pair of system calls
 * chosen per platform. Standard output and standard error share write_all, which hides short and
 * interrupted writes from callers. prepare_standard_streams has to run before the first transfer,
 * or Windows would translate line ends.
 */
#include "console_streams.hpp"

#include <cerrno>
#include <climits>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#include <unistd.h>
#endif

namespace loan {

namespace {

constexpr int input_fd = 0;
constexpr int output_fd = 1;
constexpr int error_fd = 2;

#ifdef _WIN32
long system_read(int fd, char* data, std::size_t size)
{
    return _read(fd, data, static_cast<unsigned>(size));
}
long system_write(int fd, const char* data, std::size_t size)
{
    return _write(fd, data, static_cast<unsigned>(size));
}
#else
long system_read(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
long system_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
#endif

int write_all(int fd, std::span<const char> bytes)
{
    while (!bytes.empty()) {
        // _write returns an int, so a larger count could not be reported back; the remainder goes
        // out on the next pass.
        const std::size_t chunk = bytes.size() < INT_MAX ? bytes.size() : INT_MAX;
        const long written = system_write(fd, bytes.data(), chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress and no errno: retrying could loop forever, so this counts as a failure.
        if (written == 0) return EIO;
        // A short write is normal on pipes: if 600 of 1000 bytes are taken, the next pass sends
        // the remaining 400.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

void prepare_standard_streams()
{
#ifdef _WIN32
    _setmode(input_fd, _O_BINARY);
    _setmode(output_fd, _O_BINARY);
    _setmode(error_fd, _O_BINARY);
#else
    // Should this fail, a closed pipe still ends the process, only without a message.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
#endif
}

bool standard_output_is_terminal()
{
#ifdef _WIN32
    return _isatty(output_fd) != 0;
#else
    return ::isatty(output_fd) != 0;
#endif
}

std::size_t read_standard_input(std::span<char> block)
{
    for (;;) {
        const long n = system_read(input_fd, block.data(), block.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

int write_standard_output(std::span<const char> bytes) { return write_all(output_fd, bytes); }

void write_standard_error_line(std::string_view text)
{
    std::string line(text);
    line += "\r\n";
    write_all(error_fd, line);
}

}  // namespace loan
