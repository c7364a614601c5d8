// Other programs: starting them, asking whether they ended, waiting for them, and handing a
// document to the desktop's own program for it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qnb::os {

// A started program; 0 is none.
using ProcessId = int64_t;

ProcessId current_process_id();
// False where the system cannot start programs at all (the browser): every start then gives 0.
bool can_start_processes();
// Starts the program words[0] (searched on the program path, no shell between) with the
// words as its arguments. 0 when it could not start: a program that does not exist is not
// started.
ProcessId start_process(const std::vector<std::string>& words);
// True once the program has ended, and its traces are gone (asking never waits).
bool process_finished(ProcessId process);
// Waits for the program to end: its exit code, or 128 + the signal that ended it (POSIX); on
// Windows a program ended by an exception gives the exception's code (0xC0000005, ...).
int wait_for_process(ProcessId process);
// Hands a file or address to the desktop, which opens it with the program the user chose.
// The process that does it, or 0.
ProcessId hand_to_desktop(const std::string& document);

}  // namespace qnb::os
