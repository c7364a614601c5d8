// The terminal is the console.
#include "runtime/os/console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace qnb::os {

void attach_console() {
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) std::freopen("/dev/tty", "r", stdin);
    if (fcntl(STDOUT_FILENO, F_GETFD) < 0) std::freopen("/dev/tty", "w", stdout);
}

// The log file sits in the temporary folder, where the user can read it.
void mirror_log_text(const char*) {}

}  // namespace qnb::os
