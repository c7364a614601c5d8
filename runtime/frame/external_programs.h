// Reaching outside the program: starting other programs, handing documents to the desktop,
// binding declared library functions, and the text console.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Starts the command line (program name first; double quotes group words). With wait, blocks
// until the program ends and stores its exit code. Returns 1 when it was started, else 0
// with exit_code 0. The display leaves fullscreen meanwhile and comes back to the front after.
// show has no effect here: a started program manages its own windows.
int32_t start_program(RtString& command_line, int32_t wait, int32_t show, int32_t& exit_code);
// Shuts the engine down, starts the command line, ends the process with code 0.
[[noreturn]] void start_program_and_end(RtString command_line);
// Hands a file or address to the desktop ("xdg-open"). With escape_quits on, the engine is
// shut down first and the program ends after.
void open_document(const RtString& name);
// Reaps started programs that have ended (no waiting for running ones).
void close_program_handles();

// A declared library function: the program's slot receives the entry's address at start-up.
void register_declaration(const char* module_name, const char* entry_name, void** slot);
// Loads each declared module once (by lower-case name) and looks the entries up; missing
// modules and entries are reported ("DECLARE module not found: ...").
void bind_declarations();
// Releases the loaded modules in loading order and empties both tables.
void release_declared_modules();
int32_t loaded_module_count();

// The terminal is the console: makes sure standard input and output are usable.
void open_console();
// One line from standard input (at most 4095 characters), without its line feed; empty at
// end of input.
RtString read_console_line();

}  // namespace qnb
