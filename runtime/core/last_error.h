// The process-wide last-error record and the statement marker it copies.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

struct LastError {
    uint32_t code = 0;
    int32_t line = 0;
};

// Codes the runtime sets; any other code reads as "unknown error".
enum ErrorCode : uint32_t {
    kErrSuccess = 0,
    kErrNoSuchFile = 3,
    kErrOutOfMemory = 7,
    kErrPushMultiDim = 8,
    kErrOutOfBounds = 9,
    kErrOutOfData = 20,
    kErrAssertion = 21,
};

LastError& last_error();
// The statement marker the compiled program keeps up to date (copied into last_error().line).
int32_t& statement_marker();

void set_last_error(uint32_t code);
void clear_last_error();
const char* error_code_text(uint32_t code);
// "%.4d %s": code 3 gives "0003 no such file".
RtString last_error_text();

}  // namespace qnb
