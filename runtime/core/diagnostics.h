// Diagnostics: the error log in the temporary folder, the debug output (only under a
// debugger), standard output and error, assertions and the statement-level debug hook.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Full path of the log: the temporary folder ($TMPDIR, else "/tmp/") + "ErrorLog.txt".
RtString log_file_path();
// Appends text to the log; each call opens and closes the file (5 attempts), so the log is
// complete up to the last line even if the process dies.
void write_log(const char* text);
inline void write_log(const RtString& text) { write_log(text.c_str()); }
// printf-style convenience for log lines with values ("exepath=curdir= %s\n").
void write_log_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Removes the log (start-up begins every run with a fresh log).
void delete_log();

bool debugger_attached();
// "TX" + text to the debug output (standard error here) when a debugger is attached.
void debug_print(const char* text);
inline void debug_print(const RtString& text) { debug_print(text.c_str()); }
void print_out(const char* text);
inline void print_out(const RtString& text) { print_out(text.c_str()); }
void print_err(const char* text);
inline void print_err(const RtString& text) { print_err(text.c_str()); }

// The program's assertion: 0 sends "Assertion: Value = 0\n" to the debug output, sets last
// error 21 and ends the program; any other value does nothing.
void assert_value(int32_t value);

}  // namespace qnb
