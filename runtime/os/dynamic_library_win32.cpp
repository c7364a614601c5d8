// Dynamic libraries through LoadLibraryW, GetModuleHandleExW, GetProcAddress and FreeLibrary.
#include "runtime/os/dynamic_library.h"

#include <windows.h>

#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

bool can_load_libraries() { return true; }

Library open_library(const char* name) {
    // No "cannot find the library" box in front of the user: the caller reports it.
    UINT old_mode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryW(wide_text(name).c_str());
    ::SetErrorMode(old_mode);
    return module;
}

Library loaded_library(const char* name) {
    HMODULE module = nullptr;
    // Without flags the call counts a reference, so close_library balances it.
    if (!::GetModuleHandleExW(0, wide_text(name).c_str(), &module)) return nullptr;
    return module;
}

void* library_symbol(Library library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void close_library(Library library) {
    if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace qnb::os
