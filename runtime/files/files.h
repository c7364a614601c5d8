// Files and platform: file channels, name resolution, memory files, pack files, settings
// files, platform information. Layer 2: uses os and core.
#pragma once

#include "runtime/files/file_channels.h"   // open_file, read_*/write_*, read_line, seek_file, end_of_file
#include "runtime/files/file_system.h"     // file_size, file_exists, copy_file, current_directory, match_wildcard
#include "runtime/files/memory_file.h"     // memory_file_name: a block of memory read as a file
#include "runtime/files/name_resolution.h" // resolve_name, read_whole_file, set_pack_file
#include "runtime/files/ini_store.h"       // ini_open, ini_get, ini_put: settings by section and key
#include "runtime/files/line_store.h"      // line_read, line_write: a text file as 256 numbered lines
#include "runtime/files/platform_info.h"   // platform_info by key, get_environment, set_environment
