// Runs two programs in turn on the same input, standard output to /dev/null,
// ROUNDS times each, alternating so that a slow phase of the machine hits
// both alike, and prints each one's median processor time (user + system, as
// the kernel accounts it for the child, and the two apart) and peak resident
// memory, and the ratio of the medians.
//
// Usage: cpu_time_ratio INPUT ROUNDS PROGRAM_A PROGRAM_B
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct sample {
    double user_seconds;
    double system_seconds;
    long peak_kib;
};

sample run_once(const char* program, const char* input)
{
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(1);
    }
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime), usage.ru_maxrss};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s INPUT ROUNDS PROGRAM_A PROGRAM_B\n", argv[0]);
        return 2;
    }
    const char* input = argv[1];
    const int rounds = std::atoi(argv[2]);
    const char* programs[2] = {argv[3], argv[4]};
    std::vector<double> times[2];
    std::vector<double> user[2];
    std::vector<double> system[2];
    long peak[2] = {0, 0};
    for (int round = 0; round < rounds; ++round) {
        for (int p = 0; p < 2; ++p) {
            // Alternate which program goes first, too.
            const int which = (round % 2 == 0) ? p : 1 - p;
            const sample s = run_once(programs[which], input);
            times[which].push_back(s.user_seconds + s.system_seconds);
            user[which].push_back(s.user_seconds);
            system[which].push_back(s.system_seconds);
            peak[which] = std::max(peak[which], s.peak_kib);
        }
    }
    for (int p = 0; p < 2; ++p) {
        std::printf(
            "%-40s median CPU %.4f s (min %.4f, max %.4f; user %.4f, system %.4f) over %d runs, "
            "peak RSS %ld KiB\n",
            programs[p], median(times[p]), *std::min_element(times[p].begin(), times[p].end()),
            *std::max_element(times[p].begin(), times[p].end()), median(user[p]), median(system[p]), rounds, peak[p]);
    }
    std::printf("CPU time ratio (first / second): %.3f\n", median(times[0]) / median(times[1]));
    return 0;
}
