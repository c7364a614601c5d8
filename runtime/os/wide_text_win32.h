// UTF-8 <-> UTF-16 for the Windows calls: the runtime speaks UTF-8, the system's "W" calls
// take and give UTF-16.
#pragma once

#include <string>

namespace qnb::os {

// Invalid UTF-8 bytes become U+FFFD rather than cutting the text short.
std::wstring wide_text(const char* utf8);
std::wstring wide_text(const std::string& utf8);
// `length` characters, or up to the terminating zero when negative.
std::string utf8_text(const wchar_t* wide, int length = -1);

}  // namespace qnb::os
