// A page cannot start other programs or hand documents to the desktop: every attempt fails
// as a program that does not exist would.
#include "runtime/os/processes.h"

namespace qnb::os {

// The page's program is the only process it has.
ProcessId current_process_id() { return 1; }

bool can_start_processes() { return false; }

ProcessId start_process(const std::vector<std::string>&) { return 0; }

bool process_finished(ProcessId) { return true; }

int wait_for_process(ProcessId) { return -1; }

ProcessId hand_to_desktop(const std::string&) { return 0; }

}  // namespace qnb::os
