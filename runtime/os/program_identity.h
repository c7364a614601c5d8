// The running program as the system knows it: its own file and the arguments it was started
// with. Both are read once, on first use.
#pragma once

#include <string>
#include <vector>

namespace qnb::os {

// Full path of the program's file, as the system writes it; empty when it cannot be told.
const std::string& program_file();
// The arguments the process was started with, the program's name first; empty when the
// system does not tell (callers then use main's arguments).
const std::vector<std::string>& program_arguments();

}  // namespace qnb::os
