// Whole-process figures the benchmarks print: CPU time used and resident memory; and the
// machine's load average, which says how far figures taken beside other work can be trusted.
#pragma once

#include <sys/resource.h>  // Required for: getrusage
#include <unistd.h>        // Required for: sysconf

#include <cstdio>
#include <fstream>
#include <string>

namespace qnb::bench {

// User plus system CPU time of the process so far, in milliseconds.
inline double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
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
