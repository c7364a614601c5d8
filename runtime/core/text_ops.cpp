// Substring, trims, case, character codes, fixed-point formatting, hex and wide text.
#include "runtime/core/text_ops.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace qnb {

int32_t text_length(const RtString& text) { return int32_t(text.length()); }

int32_t number_text_length(double value) { return int32_t(number_to_text(value).length()); }

int32_t number_text_length(int32_t value) { return int32_t(RtString(value).length()); }

RtString substring(const RtString& text, int32_t start, int32_t count) {
    if (start < 0 || uint32_t(start) >= text.length()) return RtString();
    int64_t left = int64_t(text.length()) - start;
    int64_t take = count < 0 ? left : (count < left ? count : left);
    if (take < 1) return RtString();
    return RtString(text.c_str() + start, uint32_t(take));
}

namespace {
// A 256-entry membership table, so trimming is linear in the text.
struct ByteSet {
    bool member[256] = {};
    explicit ByteSet(const RtString& set) {
        for (uint32_t i = 0; i < set.length(); ++i) member[static_cast<unsigned char>(set[i])] = true;
    }
    bool has(char c) const { return member[static_cast<unsigned char>(c)]; }
};
}  // namespace

RtString trim_right_set(const RtString& text, const RtString& set) {
    if (set.empty()) return text;
    ByteSet bytes(set);
    uint32_t end = text.length();
    while (end > 0 && bytes.has(text[end - 1])) --end;
    return RtString(text.c_str(), end);
}

RtString trim_left_set(const RtString& text, const RtString& set) {
    if (set.empty()) return text;
    ByteSet bytes(set);
    uint32_t begin = 0;
    while (begin < text.length() && bytes.has(text[begin])) ++begin;
    return RtString(text.c_str() + begin, text.length() - begin);
}

void to_upper_in_place(RtString& text) {
    char* p = text.data();
    for (uint32_t i = 0; i < text.length(); ++i)
        if (p[i] >= 'a' && p[i] <= 'z') p[i] = char(p[i] - 'a' + 'A');
}

void to_lower_in_place(RtString& text) {
    char* p = text.data();
    for (uint32_t i = 0; i < text.length(); ++i)
        if (p[i] >= 'A' && p[i] <= 'Z') p[i] = char(p[i] - 'A' + 'a');
}

RtString to_upper(const RtString& text) {
    RtString copy(text);
    to_upper_in_place(copy);
    return copy;
}

RtString to_lower(const RtString& text) {
    RtString copy(text);
    to_lower_in_place(copy);
    return copy;
}

RtString char_from_code(int32_t code) {
    char byte = char(code & 0xFF);
    return RtString(&byte, 1);
}

int32_t char_code(const RtString& text) { return static_cast<unsigned char>(text[0]); }

int32_t char_code_at(const RtString& text, int32_t pos) {
    if (pos < 0 || uint32_t(pos) >= text.length()) return 0;
    return static_cast<unsigned char>(text[uint32_t(pos)]);
}

namespace {
int32_t truncate_to_int(double v, int32_t low, int32_t high) {
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v < low) return low;
    if (v > high) return high;
    return int32_t(v);
}
}  // namespace

RtString format_fixed(double width, double decimals, double value) {
    // The result buffer holds 128 bytes; a width or precision beyond it could only produce
    // text that does not fit, so both are clamped first.
    int32_t w = truncate_to_int(width, -127, 127);
    int32_t d = truncate_to_int(decimals, -1, 127);
    char format[32];
    std::snprintf(format, sizeof format, "%%%d.%df", w, d < 0 ? 0 : d);
    static RtString result;  // the process-wide 128-byte result
    result.reserve(127, false);
    // snprintf never writes past the buffer; recount cuts at 127 bytes.
    std::snprintf(result.data(), result.capacity() < 128 ? result.capacity() : 128, format, value);
    result.recount();
    return result;
}

RtString bytes_to_hex(const void* bytes, uint32_t count, bool upper) {
    if (bytes == nullptr || count == 0 || count > (UINT32_MAX - 64) / 2) return RtString();
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    const auto* in = static_cast<const unsigned char*>(bytes);
    RtString text;
    text.reserve(count * 2, false);
    char* out = text.data();
    for (uint32_t i = 0; i < count; ++i) {
        out[2 * i] = digits[in[i] >> 4];
        out[2 * i + 1] = digits[in[i] & 15];
    }
    text.set_length(count * 2);
    return text;
}

const wchar_t* to_wide_text(const RtString& text) {
    static wchar_t wide[512];
    std::mbstate_t state{};
    const char* src = text.c_str();
    // At most 511 characters are converted; the rest of a longer text is cut off.
    size_t n = std::mbsrtowcs(wide, &src, 511, &state);
    if (n == size_t(-1)) {
        // An invalid sequence: convert byte by byte as Latin-1, the runtime's 8-bit text.
        n = 0;
        for (uint32_t i = 0; i < text.length() && n < 511; ++i) wide[n++] = wchar_t(static_cast<unsigned char>(text[i]));
    }
    wide[n] = 0;
    return wide;
}

}  // namespace qnb
