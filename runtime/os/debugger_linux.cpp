// A tracer shows in /proc/self/status as a non-zero TracerPid; its output is standard error.
#include "runtime/os/debugger.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qnb::os {

bool debugger_attached() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void debug_output(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace qnb::os
