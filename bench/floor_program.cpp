// The floor: the input and output the program must do, and nothing else. It
// reads standard input to its end in reads of at most 512 bytes, as the
// program does, and writes the program's own output for that input, made in
// advance, in the pieces the program writes it: each line with its line end,
// and each prompt on its own, since the program flushes before every read. No
// number is read, nothing is computed; the pieces are cut in advance too.
// The file of pieces is mapped into memory, its pages filled at once, so that
// getting the bytes costs the floor as little as the system allows (about 10
// MB for 20,000 scenarios, which the program makes instead of reading).
//
// Usage: loan-projection-floor --cut OUTPUT > PIECES   (in advance)
//        loan-projection-floor PIECES < INPUT > OUTPUT  (measured)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "byte_streams.hpp"
#include "dialogue.hpp"

namespace {

bool write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool read_file(const char* path, std::vector<char>& bytes)
{
    const int file = ::open(path, O_RDONLY);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) return false;
    bytes.resize(static_cast<std::size_t>(status.st_size));
    const bool whole = ::read(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(file);
    return whole;
}

// The length of the piece at the start of `text`: the prompt it starts with,
// or up to and with the first line end, or all of it.
std::size_t piece_length(std::string_view text)
{
    for (const std::string_view prompt : {loan::rate_prompt, loan::amounts_prompt}) {
        if (text.starts_with(prompt)) return prompt.size();
    }
    const std::size_t line_end = text.find("\r\n");
    return line_end == std::string_view::npos ? text.size() : line_end + 2;
}

// Each piece as two bytes of length (low byte first) and its bytes.
int cut(const char* output_path)
{
    std::vector<char> output;
    if (!read_file(output_path, output)) return 1;
    std::string_view rest(output.data(), output.size());
    std::vector<char> pieces;
    while (!rest.empty()) {
        const std::size_t n = piece_length(rest);
        if (n > 0xFFFF) return 1;
        pieces.push_back(static_cast<char>(n & 0xFF));
        pieces.push_back(static_cast<char>(n >> 8));
        pieces.insert(pieces.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(n));
        rest.remove_prefix(n);
    }
    return write_all(1, std::string_view(pieces.data(), pieces.size())) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--cut") == 0) return cut(argv[2]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s --cut OUTPUT > PIECES, or %s PIECES < INPUT > OUTPUT\n", argv[0], argv[0]);
        return 2;
    }
    const int file = ::open(argv[1], O_RDONLY);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) return 1;
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = size == 0 ? nullptr : ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
    if (mapped == MAP_FAILED) return 1;
    const std::string_view pieces(static_cast<const char*>(mapped), size);

    char block[loan::block_size];
    while (::read(0, block, sizeof block) > 0) {
    }

    const char* at = pieces.data();
    const char* const end = at + pieces.size();
    while (end - at >= 2) {
        const std::size_t n =
            static_cast<unsigned char>(at[0]) | static_cast<std::size_t>(static_cast<unsigned char>(at[1])) << 8;
        if (!write_all(1, std::string_view(at + 2, n))) return 1;
        at += 2 + n;
    }
    return 0;
}
