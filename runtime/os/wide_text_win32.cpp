// The conversions through MultiByteToWideChar and WideCharToMultiByte.
#include "runtime/os/wide_text_win32.h"

#include <windows.h>

namespace qnb::os {

std::wstring wide_text(const char* utf8) {
    if (utf8 == nullptr || utf8[0] == '\0') return std::wstring();
    // With length -1 the count includes the terminating zero: "ab" needs 3 wide characters.
    int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    wide.resize(size_t(length) - 1);  // the terminating zero
    return wide;
}

std::wstring wide_text(const std::string& utf8) { return wide_text(utf8.c_str()); }

std::string utf8_text(const wchar_t* wide, int length) {
    // A null pointer, a zero length, or an empty zero-ended text gives the empty string without a
    // system call.
    if (wide == nullptr || length == 0 || (length < 0 && wide[0] == L'\0')) return std::string();
    int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string utf8(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), size, nullptr, nullptr);
    // Only a negative length makes the count include a terminating zero; an explicit length
    // converts exactly that many characters and needs no trimming.
    if (length < 0) utf8.resize(size_t(size) - 1);
    return utf8;
}

}  // namespace qnb::os
