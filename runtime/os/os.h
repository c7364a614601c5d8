// The platform layer: the clock, native files, processes, dynamic libraries and the program's
// own identity, one implementation per system (files named *_posix.cpp, *_win32.cpp, ...).
// Layer 0 of the runtime: uses no other runtime folder, only system and SDL headers. Its
// headers name no system types, so every system's file can implement them.
#pragma once

#include "runtime/os/clock.h"              // monotonic_ns, sleep_until_ns, lower_timer_slack
#include "runtime/os/console.h"            // attach_console
#include "runtime/os/debugger.h"           // debugger_attached, debug_output
#include "runtime/os/dynamic_library.h"    // open_library, library_symbol, close_library
#include "runtime/os/environment.h"        // environment_entries, set/remove_environment_variable
#include "runtime/os/memory_release.h"     // release_large_blocks_when_freed
#include "runtime/os/native_file.h"        // NativeFile: open, read/write at an offset, size
#include "runtime/os/native_paths.h"       // path_status, remove_file, make_folder, folder_entries
#include "runtime/os/processes.h"          // start_process, wait_for_process, hand_to_desktop
#include "runtime/os/program_identity.h"   // program_file, program_arguments
#include "runtime/os/replacing_file.h"     // ReplacingFile, replace_file: the crash-safe replace
#include "runtime/os/system_folders.h"     // temp_folder, log_file_place
