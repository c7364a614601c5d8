// What the download benchmarks share: a large file of random-looking bytes, curl as the
// reference client, and the figures they print (MB/s of each side and their ratio, with the
// machine's load at the time).
#pragma once

#include <spawn.h>         // Required for: posix_spawnp
#include <sys/resource.h>  // Required for: rusage
#include <sys/wait.h>      // Required for: wait4
#include <time.h>          // Required for: clock_gettime

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/process_figures.h"

extern char** environ;

namespace qnb::bench {

using Clock = std::chrono::steady_clock;

inline void write_big_file(const std::string& path, size_t megabytes) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::vector<uint64_t> block(1 << 17);
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (size_t written = 0; written < megabytes; ++written) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        std::fwrite(block.data(), 1, block.size() * sizeof(uint64_t), out);
    }
    std::fclose(out);
}

inline double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU time of the calling thread, in seconds: the client's own work, whatever else the machine
// (or a server thread of this program) is doing.
inline double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs curl quietly with `options` then "-o target url"; true when it succeeded. Its CPU time
// (user + system, seconds) goes to `cpu_seconds`.
inline bool run_curl(std::vector<std::string> options, const std::string& url, const std::string& target,
                     double* cpu_seconds = nullptr) {
    std::vector<std::string> args = {"curl", "-s", "-f"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"-o", target, url});
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (cpu_seconds != nullptr) {
        *cpu_seconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Best and median throughput of the timed rounds; the best, or 0 when every round failed.
inline double report(const char* who, std::vector<double> times, double megabytes) {
    if (times.empty()) {
        std::printf("%-18s failed\n", who);
        return 0.0;
    }
    std::sort(times.begin(), times.end());
    double median = times[times.size() / 2];
    std::printf("%-18s best %8.1f MB/s   median %8.1f MB/s   (%zu rounds)\n", who,
                megabytes / times.front(), megabytes / median, times.size());
    return megabytes / times.front();
}

// Client CPU time per round: less than the wall time says on a loaded machine.
inline double report_cpu(const char* who, std::vector<double> cpu_seconds, double megabytes) {
    if (cpu_seconds.empty()) return 0.0;
    std::sort(cpu_seconds.begin(), cpu_seconds.end());
    double median = cpu_seconds[cpu_seconds.size() / 2];
    std::printf("%-18s client CPU %6.3f s per download (median)   %8.1f MB per CPU second\n", who, median,
                megabytes / median);
    return megabytes / median;
}

inline void report_ratio(const char* ours, double our_best, double curl_best) {
    if (our_best > 0 && curl_best > 0) std::printf("%s / curl (best): %.2fx\n", ours, our_best / curl_best);
    std::printf("load average %s (figures are rough on a loaded machine)\n", load_average_text().c_str());
}

}  // namespace qnb::bench
