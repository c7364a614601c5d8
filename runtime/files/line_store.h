// The line store: a text file as up to 256 numbered lines (1023 bytes each), read and written
// by number. Every call names its file; a different name writes the previous file back (if
// it changed) and loads the new one.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

constexpr int32_t kLineStoreLines = 256;

// The line; "NO_FILE" when the file is missing (last error 3), "NO_DATA" for an empty line
// or a number outside 0..255 (then last error 7).
RtString line_read(const RtString& file_name, double number);
double line_read_number(const RtString& file_name, double number);
int32_t line_read_int(const RtString& file_name, double number);
// 0, or 7 (last error 7) when the number is outside 0..255. Values are cut to 1023 bytes.
int32_t line_write(const RtString& file_name, double number, const RtString& value);
int32_t line_write_number(const RtString& file_name, double number, double value);
// Writes the current file now if it changed (runs by itself at program end).
void line_write_back();

}  // namespace qnb
