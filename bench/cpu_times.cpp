// Runs programs in turn on the same input, standard output to /dev/null,
// ROUNDS times each, in an order that rotates every round so that a slow
// phase of the machine hits all alike, and prints each one's median processor
// time (user + system, as the kernel accounts it for the child, and the two
// apart) and peak resident memory, and the first one's median over each
// other's.
//
// Usage: cpu_times INPUT ROUNDS PROGRAM... (a PROGRAM may carry arguments
// after spaces: "build/bench/bench/loan-projection-floor /tmp/output")
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct sample {
    double user_seconds;
    double system_seconds;
    long peak_kib;
};

sample run_once(const std::string& command, const char* input)
{
    std::vector<std::string> words;
    std::istringstream split(command);
    for (std::string word; split >> word;) words.push_back(word);
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open(input, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", command.c_str(), status);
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

struct record {
    std::vector<double> times;
    std::vector<double> user;
    std::vector<double> system;
    long peak = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s INPUT ROUNDS PROGRAM...\n", argv[0]);
        return 2;
    }
    const char* input = argv[1];
    const int rounds = std::atoi(argv[2]);
    const std::vector<std::string> programs(argv + 3, argv + argc);
    std::vector<record> records(programs.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const std::size_t which = (i + static_cast<std::size_t>(round)) % programs.size();
            const sample s = run_once(programs[which], input);
            records[which].times.push_back(s.user_seconds + s.system_seconds);
            records[which].user.push_back(s.user_seconds);
            records[which].system.push_back(s.system_seconds);
            records[which].peak = std::max(records[which].peak, s.peak_kib);
        }
    }
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const record& r = records[i];
        std::printf(
            "%-40s median CPU %.4f s (min %.4f, max %.4f; user %.4f, system %.4f) over %d runs, "
            "peak RSS %ld KiB\n",
            programs[i].substr(0, programs[i].find(' ')).c_str(), median(r.times),
            *std::min_element(r.times.begin(), r.times.end()), *std::max_element(r.times.begin(), r.times.end()),
            median(r.user), median(r.system), rounds, r.peak);
    }
    for (std::size_t i = 1; i < programs.size(); ++i) {
        std::printf("CPU time, first over %s: %.3f\n", programs[i].substr(0, programs[i].find(' ')).c_str(),
                    median(records[0].times) / median(records[i].times));
    }
    return 0;
}
