#include "console_streams.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#include <csignal>
#endif

#include "dialogue.hpp"

namespace loan {

namespace {

constexpr int input_fd = 0;
constexpr int output_fd = 1;
constexpr int error_fd = 2;
// What a shell reports for a death by SIGPIPE (128 + 13).
constexpr int closed_output_status = 141;

#ifdef _WIN32
long system_read(int fd, char* data, std::size_t size)
{
    for (;;) {
        // A Ctrl+C at the console makes the pending read return no bytes, with
        // the operation marked aborted, while the default handler ends the
        // process on another thread. That is not the end of the input: give
        // the handler its moment, and read again should the process live on.
        SetLastError(ERROR_SUCCESS);
        const long n = _read(fd, data, static_cast<unsigned>(size));
        if (n != 0 || GetLastError() != ERROR_OPERATION_ABORTED) return n;
        Sleep(100);
    }
}
long system_write(int fd, const char* data, std::size_t size)
{
    const long n = _write(fd, data, static_cast<unsigned>(size));
    // A pipe whose reader has gone: Windows says ERROR_NO_DATA or
    // ERROR_BROKEN_PIPE, Wine ERROR_PIPE_NOT_CONNECTED, and the C library
    // turns only some of them into EPIPE (the last into EINVAL).
    if (n < 0) {
        const DWORD error = GetLastError();
        if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED) errno = EPIPE;
    }
    return n;
}
bool is_terminal(int fd) { return _isatty(fd) != 0; }
// Windows descriptors do not report EAGAIN; nothing to wait for.
void wait_until_ready(int /*fd*/, bool /*for_writing*/) {}
#else
long system_read(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }
long system_write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
bool is_terminal(int fd) { return ::isatty(fd) != 0; }
// For a descriptor in non-blocking mode: sleeps until it can be read or
// written. A failure here shows again in the retried call.
void wait_until_ready(int fd, bool for_writing)
{
    pollfd p{fd, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
    static_cast<void>(::poll(&p, 1, -1));
}
#endif

bool must_retry(int error, int fd, bool for_writing)
{
    if (error == EINTR) return true;
    if (error == EAGAIN || error == EWOULDBLOCK) {
        wait_until_ready(fd, for_writing);
        return true;
    }
    return false;
}

int write_all(int fd, std::span<const char> bytes)
{
    while (!bytes.empty()) {
        const std::size_t chunk = bytes.size() < INT_MAX ? bytes.size() : INT_MAX;
        const long written = system_write(fd, bytes.data(), chunk);
        if (written < 0) {
            const int error = errno;
            if (must_retry(error, fd, true)) continue;
            return error;
        }
        if (written == 0) return EIO;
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
    // A closed output then shows as EPIPE, and end_for_closed_output ends the
    // process the same way whatever the parent did with SIGPIPE; a file-size
    // limit shows as EFBIG and is reported. Should this fail, the signals still
    // end the process, only without a message.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
#endif
}

terminal_cursor standard_terminal_cursor() { return {is_terminal(output_fd), is_terminal(input_fd), true}; }

byte_reader standard_input_reader(terminal_cursor& cursor)
{
    return byte_reader([&cursor](std::span<char> block) -> read_result {
        for (;;) {
            const long n = system_read(input_fd, block.data(), block.size());
            if (n >= 0) {
                if (cursor.input_is_terminal) cursor.shown(block.first(static_cast<std::size_t>(n)));
                return {static_cast<std::size_t>(n), 0};
            }
            const int error = errno;
            if (!must_retry(error, input_fd, false)) return {0, error};
        }
    });
}

byte_writer standard_output_writer(terminal_cursor& cursor)
{
    return byte_writer(
        [&cursor](std::span<const char> bytes) {
            cursor.shown(bytes);
            return write_all(output_fd, bytes);
        },
        cursor.output_is_terminal ? output_grouping::immediate : output_grouping::by_line);
}

bool is_closed_output(int error) { return error == EPIPE; }

void end_for_closed_output()
{
#ifndef _WIN32
    // SIGPIPE was ignored so that the failed write could be seen; now let it
    // end the process the usual way. Should it be blocked, exit as if it had.
    static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    static_cast<void>(sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr));
    static_cast<void>(std::raise(SIGPIPE));
#endif
    std::_Exit(closed_output_status);
}

int write_standard_output_text(std::string_view text)
{
    const int error = write_all(output_fd, text);
    if (error == 0) return 0;
    if (is_closed_output(error)) end_for_closed_output();
    write_standard_error_line(output_failure_message(error));
    return 1;
}

void write_standard_error_line(std::string_view text)
{
    std::string line(text);
    line += text_line_end;
    write_all(error_fd, line);
}

}  // namespace loan
