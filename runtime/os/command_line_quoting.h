// Joining a program's arguments into the one command line Windows passes to a new process.
#pragma once

#include <string>
#include <vector>

namespace qnb::os {

// The words joined by spaces, each quoted so that the C runtime's argument splitter gives it
// back unchanged: quotes around a word with blanks or quotes (or an empty one), a backslash
// before each quote inside, and backslashes doubled where a quote follows them.
std::string quoted_command_line(const std::vector<std::string>& words);

}  // namespace qnb::os
