// Whole-file and directory operations, the current directory and name helpers. Paths accept
// "/" and "\" alike; paths returned to the program use "/".
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Size of a disk file or the size field of a memory-file name (the pack is not searched);
// 0 and last error 3 when it does not exist.
int64_t file_size(const RtString& name);
int32_t file_exists(const RtString& path);       // 1 for an existing non-directory
int32_t directory_exists(const RtString& path);  // 1 for an existing directory
int32_t delete_file(const RtString& path);       // 1 when removed
int32_t create_directory(const RtString& path);  // 1 on success
// Copies the bytes; the source may be a memory file. 1 on success.
int32_t copy_file(const RtString& source, const RtString& destination);
// The current directory with "/" separators, always ending in "/".
RtString current_directory();
int32_t set_current_directory(const RtString& path);  // 1 on success
// Every "\" becomes "/" in place; returns the length.
int32_t to_forward_slashes(RtString& path);
// 1 when the name matches: "*.*" matches all, "*" any run, "?" one character but ".".
int32_t match_wildcard(const RtString& pattern, const RtString& name);
// Case-insensitive comparison for sorting file names: <0, 0, >0.
int32_t compare_names(const RtString& a, const RtString& b);

// The path as the operating system wants it (the platform's own separator).
RtString system_path(const RtString& path);
// The running program's own file, with "/" separators.
RtString program_file_path();
// The temporary folder, ending in "/": $TMPDIR, else "/tmp/".
RtString temporary_folder();

}  // namespace qnb
