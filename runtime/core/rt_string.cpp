// RtString representation, growth, construction, appending, conversion and comparison.
#include "runtime/core/rt_string.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace qnb {

namespace {
// The one shared empty text. Never written, never freed: every write of a terminator and
// every free first checks that the string owns its buffer (capacity != 0).
char g_empty_text[1] = {0};
}  // namespace

RtString::RtString() noexcept : buffer_(g_empty_text), capacity_(0), length_(0) {}

RtString::RtString(const char* text) : RtString() {
    if (text == nullptr || text[0] == 0) return;
    append(text, uint32_t(std::strlen(text)));
}

RtString::RtString(const char* text, uint32_t count) : RtString() {
    if (text == nullptr || count == 0) return;
    append(text, count);
}

RtString::RtString(std::string_view text) : RtString(text.data(), uint32_t(text.size())) {}

RtString::RtString(int32_t value) : RtString() {
    reserve(15, false);
    std::snprintf(buffer_, capacity_, "%d", value);
    recount();
}

RtString::RtString(float value) : RtString(number_to_text(double(value))) {}

RtString::RtString(double value) : RtString(number_to_text(value)) {}

RtString::RtString(const wchar_t* wide) : RtString() {
    if (wide == nullptr || wide[0] == 0) return;
    size_t wide_len = std::wcslen(wide);
    // A wide character may need several bytes in a multibyte locale; reserve for the worst.
    size_t room = wide_len * MB_LEN_MAX + 1;
    if (room > UINT32_MAX - 32) return;
    reserve(uint32_t(room), false);
    size_t produced = std::wcstombs(buffer_, wide, capacity_ - 1);
    if (produced == size_t(-1)) produced = 0;
    buffer_[produced] = 0;
    length_ = uint32_t(produced);
}

RtString::RtString(const RtString& other) : RtString() {
    if (other.length_ == 0) return;
    append(other.buffer_, other.length_);
}

RtString::RtString(RtString&& other) noexcept : RtString() { swap(other); }

RtString::~RtString() {
    if (owns_buffer()) std::free(buffer_);
}

void RtString::swap(RtString& other) noexcept {
    std::swap(buffer_, other.buffer_);
    std::swap(capacity_, other.capacity_);
    std::swap(length_, other.length_);
}

RtString& RtString::operator=(const RtString& other) {
    if (buffer_ == other.buffer_) return *this;
    if (other.length_ == 0) {
        // Keeps the capacity: assigning "" to a string with a buffer only empties it.
        if (owns_buffer()) buffer_[0] = 0;
        length_ = 0;
        return *this;
    }
    reserve(other.length_, false);
    std::memcpy(buffer_, other.buffer_, size_t(other.length_) + 1);
    length_ = other.length_;
    return *this;
}

RtString& RtString::operator=(RtString&& other) noexcept {
    if (this != &other) {
        RtString taken(std::move(other));
        swap(taken);
    }
    return *this;
}

RtString& RtString::operator=(const char* text) {
    RtString fresh(text);  // built first, so assigning a string's own text to it is safe
    swap(fresh);
    return *this;
}

RtString& RtString::operator=(std::string_view text) {
    RtString fresh(text);
    swap(fresh);
    return *this;
}

void RtString::reserve(uint32_t n, bool keep) {
    if (n == 0 || uint64_t(capacity_) >= uint64_t(n) + 1) return;
    uint64_t wanted = ((uint64_t(n) + 1) & ~uint64_t(15)) + 16;
    if (wanted > UINT32_MAX) throw std::bad_alloc();
    char* fresh;
    if (keep && length_ != 0) {
        // realloc keeps the exact capacity rule but lets the allocator grow large blocks in
        // place (page remapping), so appending byte by byte stays linear in practice.
        fresh = static_cast<char*>(std::realloc(buffer_, size_t(wanted)));
        if (fresh == nullptr) throw std::bad_alloc();
        fresh[length_] = 0;
    } else {
        fresh = static_cast<char*>(std::malloc(size_t(wanted)));
        if (fresh == nullptr) throw std::bad_alloc();
        std::memset(fresh, 0, 4);
        if (owns_buffer()) std::free(buffer_);
    }
    buffer_ = fresh;
    capacity_ = uint32_t(wanted);
}

void RtString::recount() {
    if (!owns_buffer()) {
        length_ = 0;
        return;
    }
    const void* zero = std::memchr(buffer_, 0, capacity_);
    uint32_t n = zero ? uint32_t(static_cast<const char*>(zero) - buffer_) : capacity_;
    if (n >= capacity_) {
        n = capacity_ - 1;
        buffer_[n] = 0;
    }
    length_ = n;
}

void RtString::set_length(uint32_t n) {
    if (!owns_buffer()) {
        length_ = 0;
        return;
    }
    if (n >= capacity_) n = capacity_ - 1;
    buffer_[n] = 0;
    length_ = n;
}

void RtString::truncate_to(int64_t n) {
    if (n >= 0 && n < int64_t(length_)) {
        buffer_[n] = 0;  // length_ > 0 implies an owned buffer
        length_ = uint32_t(n);
    }
}

void RtString::clear() noexcept {
    if (owns_buffer()) std::free(buffer_);
    buffer_ = g_empty_text;
    capacity_ = 0;
    length_ = 0;
}

RtString& RtString::append(const char* text) {
    if (text == nullptr || text[0] == 0) return *this;
    return append(text, uint32_t(std::strlen(text)));
}

RtString& RtString::append(const char* text, uint32_t count) {
    if (text == nullptr || count == 0) return *this;
    if (uint64_t(length_) + count >= UINT32_MAX - 32) throw std::bad_alloc();
    // The source may live inside this string's own buffer; keep it valid across reserve.
    if (text >= buffer_ && text < buffer_ + length_ && uint64_t(capacity_) < uint64_t(length_) + count + 1) {
        RtString copy(text, count);
        return append(copy.buffer_, count);
    }
    reserve(length_ + count, true);
    std::memmove(buffer_ + length_, text, count);
    length_ += count;
    buffer_[length_] = 0;
    return *this;
}

RtString& RtString::append(const RtString& other) {
    if (other.length_ == 0) return *this;
    return append(other.buffer_, other.length_);
}

RtString& RtString::append(int32_t value) { return append(RtString(value)); }
RtString& RtString::append(float value) { return append(RtString(value)); }
RtString& RtString::append(double value) { return append(RtString(value)); }

RtString& RtString::append_char(char c) {
    reserve(length_ + 1, true);
    buffer_[length_++] = c;
    buffer_[length_] = 0;
    return *this;
}

RtString number_to_text(double value) {
    RtString text;
    text.reserve(63, false);
    // The gcvt conversion at 10 significant digits is printf's "%.10g": %g style, trailing
    // zeros dropped. to_chars in general format with that precision gives the same text.
#ifdef __cpp_lib_to_chars
    auto done = std::to_chars(text.data(), text.data() + text.capacity() - 1, value,
                              std::chars_format::general, 10);
    *done.ptr = 0;
#else
    // C libraries whose C++ library lacks floating-point to_chars (the browser's) keep the "C"
    // locale, so printf writes the same text.
    std::snprintf(text.data(), size_t(text.capacity()), "%.10g", value);
#endif
    text.recount();
    if (text.view() == ".0") {
        text = "0";
    } else if (text.length() > 0 && text[text.length() - 1] == '.') {
        text.truncate_to(text.length() - 1);
    }
    return text;
}

RtString int_to_text(int32_t value) { return RtString(value); }

double text_to_number(const RtString& text) { return std::atof(text.c_str()); }
int32_t text_to_int(const RtString& text) { return std::atoi(text.c_str()); }

RtString concat(const RtString& a, const RtString& b) {
    RtString result(a);
    result.append(b);
    return result;
}

int compare_bytes(const RtString& a, const RtString& b) { return std::strcmp(a.c_str(), b.c_str()); }

int compare3(const RtString& a, double b) {
    double v = text_to_number(a);
    return v < b ? -1 : (v > b ? 1 : 0);
}

int compare3(const RtString& a, int32_t b) {
    int32_t v = text_to_int(a);
    return v < b ? -1 : (v > b ? 1 : 0);
}

}  // namespace qnb
