// No debugger attaches to a page's program; its debug output goes to the browser's console.
#include "runtime/os/debugger.h"

#include <cstdio>

namespace qnb::os {

bool debugger_attached() { return false; }

void debug_output(const char* text) {
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace qnb::os
