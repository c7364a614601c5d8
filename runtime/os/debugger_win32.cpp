// IsDebuggerPresent; the lines go to the debugger's output window and to standard error.
#include "runtime/os/debugger.h"

#include <windows.h>

#include <cstdio>

namespace qnb::os {

bool debugger_attached() { return ::IsDebuggerPresent() != FALSE; }

void debug_output(const char* text) {
    ::OutputDebugStringA(text);
    std::fputs(text, stderr);
    std::fflush(stderr);
}

}  // namespace qnb::os
