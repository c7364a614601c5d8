// URL percent-encoding and decoding, and UTF-8 to Latin-1 (the runtime's 8-bit text).
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb {

// Letters and digits stay; bytes 128-255 become the two UTF-8 bytes of the Latin-1
// character, each escaped; every other byte becomes "%xx" (lower-case hex).
RtString url_encode(const RtString& text);
// "%xx" (either case) gives a byte, "+" a space; a "%" without two hex digits is dropped with
// the one character after it. The result then passes through utf8_to_latin1.
RtString url_decode(const RtString& text);
// Two- and three-byte sequences become their code point's byte (a space above 255); other
// bytes 128-255 are skipped. Works in place.
void utf8_to_latin1(RtString& text);

}  // namespace qnb
