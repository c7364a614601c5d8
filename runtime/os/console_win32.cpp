// A program started from a console window, but built without one of its own, has no standard
// input or output: it borrows the console of the program that started it.
#include "runtime/os/console.h"

#include <windows.h>

#include <cstdio>

namespace qnb::os {

namespace {

bool usable(DWORD which) {
    HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void attach_console() {
    bool need_input = !usable(STD_INPUT_HANDLE);
    bool need_output = !usable(STD_OUTPUT_HANDLE);
    if (!need_input && !need_output) return;
    if (::GetConsoleWindow() == nullptr && !::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (need_input) std::freopen("CONIN$", "r", stdin);
    if (need_output) std::freopen("CONOUT$", "w", stdout);
}

// The log file sits in the temporary folder, where the user can read it.
void mirror_log_text(const char*) {}

}  // namespace qnb::os
