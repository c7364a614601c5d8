// The environment through GetEnvironmentStringsW; changes go to the system's block and to the C
// library's copy, so getenv and child programs both see them.
#include "runtime/os/environment.h"

#include <windows.h>

#include <cstdlib>

#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

std::vector<std::string> environment_entries() {
    std::vector<std::string> entries;
    LPWCH block = ::GetEnvironmentStringsW();
    if (block == nullptr) return entries;
    for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
        // "=C:=C:\..." entries are the shell's per-drive folders, not variables.
        if (entry[0] != L'=') entries.push_back(utf8_text(entry));
    }
    ::FreeEnvironmentStringsW(block);
    return entries;
}

void set_environment_variable(const char* name, const char* value) {
    std::wstring wide_name = wide_text(name);
    std::wstring wide_value = wide_text(value);
    ::_wputenv_s(wide_name.c_str(), wide_value.c_str());
    ::SetEnvironmentVariableW(wide_name.c_str(), wide_value.c_str());
}

void remove_environment_variable(const char* name) {
    std::wstring wide_name = wide_text(name);
    ::_wputenv_s(wide_name.c_str(), L"");
    ::SetEnvironmentVariableW(wide_name.c_str(), nullptr);
}

}  // namespace qnb::os
