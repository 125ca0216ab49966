// startup_bench RUNS PROGRAM MINIMAL: starts the two first-frame programs in
// turn, RUNS times each, and prints the median time from spawn to first frame
// and the median peak memory of each.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double ms = 0;
    long kib = 0;
};

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool runOnce(const char* program, Sample& sample) {
    int out[2];
    if (pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const long long start = monotonicNs();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return false;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);

    std::istringstream lines(text);
    long long frameNs = 0;
    for (std::string key; lines >> key;) {
        if (key == "first_frame_ns")
            lines >> frameNs;
        else if (key == "peak_rss_kib")
            lines >> sample.kib;
    }
    sample.ms = static_cast<double>(frameNs - start) / 1e6;
    return frameNs > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM MINIMAL\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> ms[2];
    std::vector<long> kib[2];
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always meets a warmer cache.
        for (int k = 0; k < 2; ++k) {
            const int which = (i + k) % 2;
            Sample s;
            if (!runOnce(argv[2 + which], s)) {
                std::fprintf(stderr, "startup_bench: %s did not report a first frame\n", argv[2 + which]);
                return 1;
            }
            ms[which].push_back(s.ms);
            kib[which].push_back(s.kib);
        }
    }
    std::printf("startup_ms_program %.1f\nstartup_ms_minimal %.1f\n", median(ms[0]), median(ms[1]));
    std::printf("peak_kib_program %ld\npeak_kib_minimal %ld\n", median(kib[0]), median(kib[1]));
    return 0;
}
