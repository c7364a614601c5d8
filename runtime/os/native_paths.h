// Operations on paths as the system names them: what is there, removing and renaming, making
// and listing folders, and the current folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qnb::os {

struct PathStatus {
    bool is_folder = false;
    int64_t size = 0;
    // Last modification, in nanoseconds since 1970 (as precise as the file system keeps it).
    int64_t modified_ns = 0;
};

// False when nothing is at the path (or it cannot be asked).
bool path_status(const char* path, PathStatus* status);
bool remove_file(const char* path);
// Puts `from` in the place of `to`, replacing a file there in one step.
bool rename_file(const char* from, const char* to);
// Makes one folder (its parent must exist); false when it exists already or cannot be made.
bool make_folder(const char* path);
// The names in a folder, without "." and ".."; false when it cannot be read.
bool folder_entries(const char* path, std::vector<std::string>& names);
// The current folder as the system gives it; empty when it cannot be told.
std::string current_folder();
bool set_current_folder(const char* path);

}  // namespace qnb::os
