// Path operations over the UTF-16 calls: GetFileAttributesExW, DeleteFileW, MoveFileExW,
// CreateDirectoryW, FindFirstFileW and the current-directory pair. Windows takes '/' as well
// as '\' between names, so the runtime's paths pass through unchanged.
#include "runtime/os/native_paths.h"

#include <windows.h>

#include <algorithm>

#include "runtime/os/system_error_win32.h"
#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

namespace {

// FILETIME counts 100 ns steps from 1601; the layer counts nanoseconds from 1970.
int64_t unix_ns(const FILETIME& time) {
    constexpr int64_t kFrom1601To1970 = 116444736000000000LL;
    int64_t ticks = int64_t((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    return (ticks - kFrom1601To1970) * 100;
}

bool succeeded(BOOL ok) {
    if (!ok) set_errno_from_last_error();
    return ok != FALSE;
}

}  // namespace

bool path_status(const char* path, PathStatus* status) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    std::wstring name = wide_text(path);
    if (name.empty() || !::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return false;
    status->is_folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status->size = status->is_folder ? 0 : int64_t((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    status->modified_ns = unix_ns(data.ftLastWriteTime);
    return true;
}

bool remove_file(const char* path) { return succeeded(::DeleteFileW(wide_text(path).c_str())); }

namespace {

// The rename with POSIX semantics (Windows 10 1607 and later): the target may be open in
// another handle, which keeps reading the old file. The layout of FILE_RENAME_INFO with its
// Flags member, which older SDK headers do not declare.
bool rename_over_open_target(const std::wstring& from, const std::wstring& to) {
    constexpr int kRenameInfoEx = 22;  // FileRenameInfoEx
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    struct RenameInfo {
        DWORD flags;
        HANDLE root;
        DWORD name_bytes;
        WCHAR name[1];
    };
    HANDLE source = ::CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> buffer(sizeof(RenameInfo) + to.size() * sizeof(WCHAR));
    auto* info = reinterpret_cast<RenameInfo*>(buffer.data());
    info->flags = kReplaceIfExists | kPosixSemantics;
    info->root = nullptr;
    info->name_bytes = DWORD(to.size() * sizeof(WCHAR));
    std::copy(to.begin(), to.end(), info->name);
    BOOL ok = ::SetFileInformationByHandle(source, FILE_INFO_BY_HANDLE_CLASS(kRenameInfoEx), info,
                                           DWORD(buffer.size()));
    DWORD error = ::GetLastError();
    ::CloseHandle(source);
    ::SetLastError(error);
    return ok != FALSE;
}

}  // namespace

bool rename_file(const char* from, const char* to) {
    const std::wstring source = wide_text(from), target = wide_text(to);
    // Write-through: the rename is on the disk when the call returns, as the replace needs.
    if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    // A target open elsewhere (a settings file a channel reads) refuses the classic rename.
    const DWORD refused = ::GetLastError();
    if ((refused == ERROR_ACCESS_DENIED || refused == ERROR_SHARING_VIOLATION) &&
        rename_over_open_target(source, target)) {
        return true;
    }
    ::SetLastError(refused);
    set_errno_from_last_error();
    return false;
}

bool make_folder(const char* path) { return succeeded(::CreateDirectoryW(wide_text(path).c_str(), nullptr)); }

bool folder_entries(const char* path, std::vector<std::string>& names) {
    names.clear();
    std::wstring pattern = wide_text(path);
    if (pattern.empty()) return false;
    if (pattern.back() != L'/' && pattern.back() != L'\\') pattern.push_back(L'\\');
    pattern.push_back(L'*');
    WIN32_FIND_DATAW item{};
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &item);
    if (search == INVALID_HANDLE_VALUE) {
        set_errno_from_last_error();
        return false;
    }
    do {
        std::string name = utf8_text(item.cFileName);
        if (name != "." && name != "..") names.push_back(std::move(name));
    } while (::FindNextFileW(search, &item));
    ::FindClose(search);
    return true;
}

std::string current_folder() {
    DWORD length = ::GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return std::string();
    std::wstring buffer(length, L'\0');
    length = ::GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
    if (length == 0 || length >= buffer.size()) return std::string();
    return utf8_text(buffer.c_str(), int(length));
}

bool set_current_folder(const char* path) { return succeeded(::SetCurrentDirectoryW(wide_text(path).c_str())); }

}  // namespace qnb::os
