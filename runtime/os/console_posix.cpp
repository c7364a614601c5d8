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

}  // namespace qnb::os
