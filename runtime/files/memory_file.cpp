// Memory-file names: making them and reading them back.
#include "runtime/files/memory_file.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace qnb {

namespace {
// The prefix test compares exactly kPrefixLength bytes, so this count must match the length of
// kPrefix.
constexpr char kPrefix[] = "mem://";
constexpr size_t kPrefixLength = 6;

// Hex digits after optional leading spaces, as a base-16 conversion reads them; stops at
// `end`. False when there is no digit, a stray character, or the value overflows.
bool parse_hex(const char* begin, const char* end, uint64_t* value) {
    while (begin < end && *begin == ' ') ++begin;
    // A space is skipped only before the first digit: "  1f" reads 0x1f, while "1 f" fails on the
    // inner space.
    if (begin == end) return false;
    uint64_t v = 0;
    for (const char* p = begin; p < end; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9') digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f') digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F') digit = *p - 'A' + 10;
        else return false;
        // Before each shift by four, the top four bits must be clear, so at most 16 significant
        // digits fit; a 17th nonzero digit fails instead of wrapping.
        if (v >> 60) return false;
        v = v * 16 + uint64_t(digit);
    }
    *value = v;
    return true;
}
}  // namespace

RtString memory_file_name(const void* data, size_t size) {
    char text[64];
    std::snprintf(text, sizeof text, "mem://%8" PRIxPTR ".%8zx", reinterpret_cast<uintptr_t>(data), size);
    return RtString(text);
}

bool is_memory_file_name(const char* name) {
    return name != nullptr && std::strncmp(name, kPrefix, kPrefixLength) == 0;
}

bool is_memory_file_name(const RtString& name) {
    // The length check keeps memcmp from reading past the end of a shorter name.
    return name.length() >= kPrefixLength && std::memcmp(name.c_str(), kPrefix, kPrefixLength) == 0;
}

bool parse_memory_file_name(const RtString& name, const uint8_t** data, size_t* size) {
    if (!is_memory_file_name(name)) return false;
    const char* begin = name.c_str() + kPrefixLength;
    const char* end = name.c_str() + name.length();
    // The first "." splits the two fields; a second one falls into the size field and fails there
    // as a stray character.
    const char* dot = static_cast<const char*>(std::memchr(begin, '.', size_t(end - begin)));
    if (dot == nullptr) return false;
    uint64_t address = 0;
    uint64_t bytes = 0;
    if (!parse_hex(begin, dot, &address) || !parse_hex(dot + 1, end, &bytes)) return false;
    // Values parsed as 64-bit are refused when they do not fit the platform's pointer or size
    // type.
    if (address == 0 || address > UINTPTR_MAX || bytes > SIZE_MAX) return false;
    *data = reinterpret_cast<const uint8_t*>(uintptr_t(address));
    *size = size_t(bytes);
    return true;
}

}  // namespace qnb
