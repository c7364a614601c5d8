// Text operations of the language: lengths, substring, trims, case, character codes,
// fixed-point formatting, hex and wide conversions.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

int32_t text_length(const RtString& text);
// Length of the number's text (number_to_text / integer digits).
int32_t number_text_length(double value);
int32_t number_text_length(int32_t value);

// count < 0 means up to the end; empty when start < 0, start >= length or nothing is left.
RtString substring(const RtString& text, int32_t start, int32_t count);

// Removes from the end (start) every character that occurs in set.
RtString trim_right_set(const RtString& text, const RtString& set);
RtString trim_left_set(const RtString& text, const RtString& set);

// ASCII letters only; bytes 128-255 stay as they are.
RtString to_upper(const RtString& text);
RtString to_lower(const RtString& text);
void to_upper_in_place(RtString& text);
void to_lower_in_place(RtString& text);

// One character holding the low byte of code (length 1 even for code 0).
RtString char_from_code(int32_t code);
// First byte, 0 for the empty string.
int32_t char_code(const RtString& text);
// Byte at pos, 0 outside the text.
int32_t char_code_at(const RtString& text, int32_t pos);

// The value printed with "%<width>.<decimals>f" (both truncated toward zero). The result is
// bounded to 127 bytes: wider requests are clamped, and a number whose digits alone exceed
// that gives its first 127 bytes.
RtString format_fixed(double width, double decimals, double value);

// Two hex digits per byte, upper or lower case.
RtString bytes_to_hex(const void* bytes, uint32_t count, bool upper);

// The text widened (multibyte to wide, current locale) into one process-wide buffer of 512
// wide characters, reused by every call: the result holds at most 511 characters.
const wchar_t* to_wide_text(const RtString& text);

}  // namespace qnb
