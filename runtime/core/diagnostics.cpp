// The error log, debug output and standard streams.
#include "runtime/core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"

namespace qnb {

RtString log_file_path() {
    const char* tmp = std::getenv("TMPDIR");
    RtString path(tmp && tmp[0] ? tmp : "/tmp/");
    if (path[path.length() - 1] != '/') path.append_char('/');
    path.append("ErrorLog.txt");
    return path;
}

void write_log(const char* text) {
    if (text == nullptr) text = "NULL";
    RtString path = log_file_path();
    int fd = -1;
    for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    if (fd < 0) return;  // the line is lost, as documented
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) break;
        text += n;
        left -= size_t(n);
    }
    ::close(fd);
}

void write_log_format(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    write_log(line);
}

void delete_log() { ::unlink(log_file_path().c_str()); }

bool debugger_attached() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return false;
    char line[256];
    bool attached = false;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "TracerPid:", 10) == 0) {
            attached = std::atoi(line + 10) != 0;
            break;
        }
    }
    std::fclose(status);
    return attached;
}

void debug_print(const char* text) {
    if (!debugger_attached()) return;
    std::fprintf(stderr, "TX%s", text ? text : "NULL");
    std::fflush(stderr);
}

void print_out(const char* text) {
    std::printf("%s", text ? text : "");
    std::fflush(stdout);
}

void print_err(const char* text) {
    std::fprintf(stderr, "%s", text ? text : "");
    std::fflush(stderr);
}

void assert_value(int32_t value) {
    if (value != 0) return;
    char text[64];
    std::snprintf(text, sizeof text, "Assertion: Value = %d\n", int(value));
    debug_print(text);
    set_last_error(kErrAssertion);
    end_program();
}

}  // namespace qnb
