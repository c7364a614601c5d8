// The eight file channels (0..7) for binary and text reading and writing. Reading opens go
// through resolve_name, so a channel reads disk files, memory files and pack members alike.
// A channel number outside 0..7 sets last error 7 (open_file returns 0, every other
// operation ends the program); a failed read or write sets last error 3 and ends the program.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

constexpr int32_t kFileChannels = 8;
constexpr int32_t kMaxLineBytes = 1023;

// mode >= 1 reads, 0 writes a new empty file, < 0 appends; 1 on success, else 0 (last error 3).
int32_t open_file(int32_t channel, const RtString& name, int32_t mode);
void close_file(int32_t channel);
// Closes every channel (program end).
void close_all_files();

int32_t read_int8(int32_t channel);
int32_t read_uint8(int32_t channel);
int32_t read_int16(int32_t channel);
int32_t read_uint16(int32_t channel);
int32_t read_int32(int32_t channel);
uint32_t read_uint32(int32_t channel);
double read_float32(int32_t channel);
double read_float64(int32_t channel);
// Exactly `count` bytes (zero bytes included); count <= 0 gives the empty string.
RtString read_bytes(int32_t channel, int32_t count);
// The bytes up to the next line feed (at most 1023), a carriage return before it removed.
RtString read_line(int32_t channel);
double read_line_number(int32_t channel);
int32_t read_line_int(int32_t channel);

// Integer writes store the low 1, 2 or 4 bytes of the value, little-endian.
void write_int8(int32_t channel, int64_t value);
void write_uint8(int32_t channel, int64_t value);
void write_int16(int32_t channel, int64_t value);
void write_uint16(int32_t channel, int64_t value);
void write_int32(int32_t channel, int64_t value);
void write_uint32(int32_t channel, int64_t value);
void write_float32(int32_t channel, double value);
void write_float64(int32_t channel, double value);
void write_bytes(int32_t channel, const RtString& bytes);
// The bytes followed by "\r\n".
void write_line(int32_t channel, const RtString& text);

int64_t file_position(int32_t channel);
// origin 1: from the current position, 2: from the end, anything else: from the start.
void seek_file(int32_t channel, int64_t distance, int32_t origin);
// 1 when the position has reached the size, else 0.
int32_t end_of_file(int32_t channel);

}  // namespace qnb
