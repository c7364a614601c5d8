// RtString: the runtime's one string type. A growable, NUL-terminated byte string that every
// command takes and returns by value. Copies are deep; the empty string shares one static
// empty text and allocates nothing. Growth follows a fixed 16-byte rule (see reserve()).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qnb {

class RtString {
public:
    RtString() noexcept;
    RtString(const char* text);                  // NOLINT: implicit, as texts convert freely
    RtString(const char* text, uint32_t count);  // counted text, may hold zero bytes
    explicit RtString(std::string_view text);
    explicit RtString(const std::string& text) : RtString(std::string_view(text)) {}
    explicit RtString(int32_t value);
    explicit RtString(float value);
    explicit RtString(double value);
    explicit RtString(const wchar_t* wide);
    RtString(const RtString& other);
    RtString(RtString&& other) noexcept;
    ~RtString();

    RtString& operator=(const RtString& other);  // assign from RtString
    RtString& operator=(RtString&& other) noexcept;
    RtString& operator=(const char* text);        // assign from text
    RtString& operator=(std::string_view text);

    // Growth: the only place that allocates. A request for n bytes of text gets a buffer of
    // ((n + 1) rounded down to 16) + 16 bytes unless capacity already exceeds n.
    void reserve(uint32_t n, bool keep);
    // Recomputes length after C code wrote into the buffer (bounded by capacity).
    void recount();
    void truncate_to(int64_t n);
    void clear() noexcept;

    RtString& append(const char* text);
    RtString& append(const char* text, uint32_t count);
    RtString& append(const RtString& other);
    RtString& append(std::string_view text) { return append(text.data(), uint32_t(text.size())); }
    RtString& append(int32_t value);
    RtString& append(float value);
    RtString& append(double value);
    RtString& append_char(char c);

    RtString& operator+=(const RtString& other) { return append(other); }
    RtString& operator+=(const char* text) { return append(text); }
    RtString& operator+=(int32_t value) { return append(value); }
    RtString& operator+=(double value) { return append(value); }

    const char* c_str() const noexcept { return buffer_; }
    char* data() noexcept { return buffer_; }  // writable only when capacity() > 0
    uint32_t length() const noexcept { return length_; }
    uint32_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return length_ == 0; }
    std::string_view view() const noexcept { return {buffer_, length_}; }
    std::string str() const { return std::string(buffer_, length_); }
    char operator[](uint32_t i) const noexcept { return buffer_[i]; }
    // Sets the length directly after writing `n` bytes into a reserved buffer.
    void set_length(uint32_t n);
    // Exchanges the two strings' fields without copying text (sorting relies on this).
    friend void swap(RtString& a, RtString& b) noexcept { a.swap(b); }

private:
    void swap(RtString& other) noexcept;
    bool owns_buffer() const noexcept { return capacity_ != 0; }

    char* buffer_;
    uint32_t capacity_;
    uint32_t length_;
};

// Number to text: 10 significant digits in %g style, "100." -> "100", ".0" -> "0".
RtString number_to_text(double value);
RtString int_to_text(int32_t value);
// atof / atoi semantics: leading blanks skipped, longest valid prefix, 0 when none.
double text_to_number(const RtString& text);
int32_t text_to_int(const RtString& text);

// concat: a new string, a copy of a with b appended; numbers convert by the rules above.
RtString concat(const RtString& a, const RtString& b);
inline RtString operator+(const RtString& a, const RtString& b) { return concat(a, b); }
inline RtString operator+(const RtString& a, const char* b) { return concat(a, RtString(b)); }
inline RtString operator+(const char* a, const RtString& b) { return concat(RtString(a), b); }
inline RtString operator+(const RtString& a, int32_t b) { return concat(a, RtString(b)); }
inline RtString operator+(int32_t a, const RtString& b) { return concat(RtString(a), b); }
inline RtString operator+(const RtString& a, double b) { return concat(a, RtString(b)); }
inline RtString operator+(double a, const RtString& b) { return concat(RtString(a), b); }
inline RtString operator+(const RtString& a, float b) { return concat(a, RtString(b)); }
inline RtString operator+(float a, const RtString& b) { return concat(RtString(a), b); }

// Comparisons give 1 for true and 0 for false. String with string is byte-wise (strcmp);
// a string against a number compares numerically (text_to_number / text_to_int).
int compare_bytes(const RtString& a, const RtString& b);  // <0, 0, >0 as strcmp
inline bool operator==(const RtString& a, const RtString& b) { return compare_bytes(a, b) == 0; }
inline bool operator!=(const RtString& a, const RtString& b) { return compare_bytes(a, b) != 0; }
inline bool operator<(const RtString& a, const RtString& b) { return compare_bytes(a, b) < 0; }
inline bool operator>(const RtString& a, const RtString& b) { return compare_bytes(a, b) > 0; }
inline bool operator<=(const RtString& a, const RtString& b) { return compare_bytes(a, b) <= 0; }
inline bool operator>=(const RtString& a, const RtString& b) { return compare_bytes(a, b) >= 0; }
inline bool operator==(const RtString& a, const char* b) { return compare_bytes(a, RtString(b)) == 0; }
inline bool operator!=(const RtString& a, const char* b) { return compare_bytes(a, RtString(b)) != 0; }
int compare3(const RtString& a, double b);   // -1, 0, 1 numerically
int compare3(const RtString& a, int32_t b);
inline bool operator==(const RtString& a, double b) { return compare3(a, b) == 0; }
inline bool operator!=(const RtString& a, double b) { return compare3(a, b) != 0; }
inline bool operator<(const RtString& a, double b) { return compare3(a, b) < 0; }
inline bool operator>(const RtString& a, double b) { return compare3(a, b) > 0; }
inline bool operator<=(const RtString& a, double b) { return compare3(a, b) <= 0; }
inline bool operator>=(const RtString& a, double b) { return compare3(a, b) >= 0; }
inline bool operator==(const RtString& a, int32_t b) { return compare3(a, b) == 0; }
inline bool operator!=(const RtString& a, int32_t b) { return compare3(a, b) != 0; }
inline bool operator<(const RtString& a, int32_t b) { return compare3(a, b) < 0; }
inline bool operator>(const RtString& a, int32_t b) { return compare3(a, b) > 0; }
inline bool operator<=(const RtString& a, int32_t b) { return compare3(a, b) <= 0; }
inline bool operator>=(const RtString& a, int32_t b) { return compare3(a, b) >= 0; }

}  // namespace qnb
