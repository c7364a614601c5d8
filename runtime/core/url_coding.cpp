// URL encoding and decoding, UTF-8 to Latin-1.
#include "runtime/core/url_coding.h"

#include <cstdint>

namespace qnb {

namespace {
// Lower-case hex digits indexed by a nibble value 0 to 15.
const char kHex[] = "0123456789abcdef";

// Writes "%" and then the high and low nibble of the low byte of value; 0xC3 gives "%c3".
void append_escape(RtString& out, unsigned value) {
    out.append_char('%');
    out.append_char(kHex[(value >> 4) & 15]);
    out.append_char(kHex[value & 15]);
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_alnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
}  // namespace

RtString url_encode(const RtString& text) {
    RtString out;
    // The reservation is skipped for lengths where the multiplication could overflow 32 bits.
    if (text.length() < UINT32_MAX / 6) out.reserve(text.length() * 3, false);
    for (uint32_t i = 0; i < text.length(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (is_alnum(c)) {
            out.append_char(char(c));
        } else if (c >= 128) {
            // A byte 0xC0-0xFF needs the lead 0xC3 and 0x80-0xBF needs 0xC2; for 0xE9 the
            // continuation is (0xE9 & 0x3F) | 0x80 = 0xA9, giving "%c3%a9".
            append_escape(out, c > 191 ? 0xC3 : 0xC2);
            append_escape(out, (c & 0x3F) | 0x80);
        } else {
            append_escape(out, c);
        }
    }
    return out;
}

RtString url_decode(const RtString& text) {
    RtString out;
    out.reserve(text.length(), false);
    const uint32_t n = text.length();
    uint32_t i = 0;
    while (i < n) {
        char c = text[i];
        if (c == '%') {
            // Each digit is read only when it lies inside the text, so a "%" at or near the end
            // gives -1 and falls to the drop below.
            int high = i + 1 < n ? hex_digit(text[i + 1]) : -1;
            int low = i + 2 < n ? hex_digit(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                out.append_char(char(high << 4 | low));
                i += 3;
            } else {
                i += 2;  // the "%" and the one character after it are dropped
            }
        } else {
            out.append_char(c == '+' ? ' ' : c);
            ++i;
        }
    }
    utf8_to_latin1(out);
    return out;
}

void utf8_to_latin1(RtString& text) {
    const uint32_t n = text.length();
    if (n == 0) return;
    char* p = text.data();
    uint32_t out = 0;  // never passes the read position, so the conversion runs in place
    uint32_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(p[i]);
        uint32_t code;
        if (c < 128) {
            p[out++] = char(c);
            ++i;
            continue;
        }
        // The two-byte form keeps five bits of the lead and six of the next byte: C3 A9 gives (3
        // << 6) | 0x29 = 0xE9.
        if ((c & 0xE0) == 0xC0 && i + 1 < n) {
            code = (uint32_t(c & 0x1F) << 6) | (static_cast<unsigned char>(p[i + 1]) & 0x3F);
            i += 2;
        } else if ((c & 0xF0) == 0xE0 && i + 2 < n) {
            code = (uint32_t(c & 0x0F) << 12) | (uint32_t(static_cast<unsigned char>(p[i + 1]) & 0x3F) << 6) |
                   (static_cast<unsigned char>(p[i + 2]) & 0x3F);
            i += 3;
        } else {
            ++i;  // a stray continuation byte, a four-byte lead or a cut-off sequence
            continue;
        }
        // The three-byte sequence E2 82 AC gives 0x20AC, above 255, so it becomes a space.
        p[out++] = code < 256 ? char(code) : ' ';
    }
    // Drops the bytes left over at the end, since the output never outgrows the input.
    text.set_length(out);
}

}  // namespace qnb
