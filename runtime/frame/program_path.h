// Where the running program lives: its full path and its folder, with forward slashes.
#pragma once

#include <string>
#include <string_view>

namespace qnb {

// Full path of the running program ("/" separators).
std::string program_path();
// The program's folder without a trailing slash.
std::string program_folder();
// Backslashes become forward slashes; the path is cut at its last slash.
std::string folder_of_path(std::string_view path);

}  // namespace qnb
