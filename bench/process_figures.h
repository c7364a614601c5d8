// Whole-process figures the benchmarks print: CPU time used and resident memory; and the
// machine's load average, which says how far figures taken beside other work can be trusted.
#pragma once

#include <sys/resource.h>  // Required for: getrusage
#include <unistd.h>        // Required for: sysconf

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qnb::bench {

// User plus system CPU time of the process so far, in milliseconds.
inline double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// CPU time so far of the process's threads whose name starts with `prefix` (as /proc shows
// thread names, e.g. "llvmpipe-" for the software rasteriser's threads), in milliseconds.
inline double threads_cpu_ms(const std::string& prefix) {
    double total = 0.0;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // Fields after the name in parentheses; utime and stime are the 12th and 13th of them.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        std::string field;
        double utime = 0, stime = 0;
        for (int i = 1; i <= 13 && rest >> field; ++i) {
            if (i == 12) utime = std::stod(field);
            if (i == 13) stime = std::stod(field);
        }
        total += (utime + stime) * 1000.0 / double(ticks);
    }
    return total;
}

// Resident memory of the process, in KiB.
inline long resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The load average over 1, 5 and 15 minutes, as text.
inline std::string load_average_text() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}

}  // namespace qnb::bench
