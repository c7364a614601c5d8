// The error log, debug output and standard streams.
#include "runtime/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/os/console.h"
#include "runtime/os/debugger.h"
#include "runtime/os/native_file.h"
#include "runtime/os/native_paths.h"
#include "runtime/os/system_folders.h"

namespace qnb {

RtString log_file_path() { return RtString(os::log_file_place()); }

void write_log(const char* text) {
    if (text == nullptr) text = "NULL";
    os::mirror_log_text(text);
    std::string path = os::log_file_place();
    os::NativeFile log;
    // Up to five append-mode opens, stopping at the first that succeeds; the text has already gone
    // to the mirror above, so a failed open loses it only from the file.
    for (int attempt = 0; attempt < 5 && !log.is_open(); ++attempt) log.open(path.c_str(), os::FileAccess::kAppend);
    if (!log.is_open()) return;  // the line is lost, as documented
    log.write_all(text, std::strlen(text));
}

void write_log_format(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts anything past 2047 bytes and always terminates the buffer, so write_log
    // receives a valid string even for oversized lines.
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    write_log(line);
}

void delete_log() { os::remove_file(os::log_file_place().c_str()); }

bool debugger_attached() { return os::debugger_attached(); }

void debug_print(const char* text) {
    if (!debugger_attached()) return;
    // A null text becomes "NULL", and every message carries the prefix: "ok" is sent as "TXok".
    os::debug_output((std::string("TX") + (text ? text : "NULL")).c_str());
}

void print_out(const char* text) {
    std::printf("%s", text ? text : "");
    // Flushing after every write keeps standard output and standard error in call order when both
    // go to the same place.
    std::fflush(stdout);
}

void print_err(const char* text) {
    std::fprintf(stderr, "%s", text ? text : "");
    std::fflush(stderr);
}

void assert_value(int32_t value) {
    // Only zero fails, so the message always shows 0; the error is set before end_program so the
    // end routine sees code 21 and the current statement marker.
    if (value != 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Assertion: Value = %d\n", int(value));
    debug_print(text);
    set_last_error(kErrAssertion);
    end_program();
}

}  // namespace qnb
