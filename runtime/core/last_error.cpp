// The last-error record, its texts and the statement marker.
#include "runtime/core/last_error.h"

#include <cstdio>

namespace qnb {

LastError& last_error() {
    static LastError record;
    return record;
}

int32_t& statement_marker() {
    static int32_t marker = 0;
    return marker;
}

void set_last_error(uint32_t code) {
    last_error().code = code;
    // The line is the marker at the moment of failure, so the compiled program must update the
    // marker before the failing statement runs.
    last_error().line = statement_marker();
}

// Only the code is reset; the line from the earlier error stays.
void clear_last_error() { last_error().code = 0; }

const char* error_code_text(uint32_t code) {
    switch (code) {
        case kErrSuccess: return "success";
        case kErrNoSuchFile: return "no such file";
        case kErrOutOfMemory: return "out of memory";
        case kErrOutOfBounds: return "out of bounds";
        case kErrOutOfData: return "out of data";
        default: return "unknown error";
    }
}

RtString last_error_text() {
    char text[64];
    // %.4d pads to four digits: code 20 gives "0020 out of data"; codes without a case, such as
    // 21, read "unknown error".
    std::snprintf(text, sizeof text, "%.4d %s", int(last_error().code), error_code_text(last_error().code));
    return RtString(text);
}

}  // namespace qnb
