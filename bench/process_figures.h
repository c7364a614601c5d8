// Whole-process figures the benchmarks print: CPU time used and resident memory.
#pragma once

#include <sys/resource.h>  // Required for: getrusage
#include <unistd.h>        // Required for: sysconf

#include <fstream>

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

}  // namespace qnb::bench
