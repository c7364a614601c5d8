// NativeFile over a Windows file handle, opened by its UTF-16 name. Every handle shares reading,
// writing and deleting, so the crash-safe replace can rename over a file another handle is
// reading, as it can on POSIX systems. Handles read and write bytes as they are: there is no
// text mode at this level.
#include "runtime/os/native_file.h"

#include <windows.h>

#include <cerrno>

#include "runtime/os/system_error_win32.h"
#include "runtime/os/wide_text_win32.h"

namespace qnb::os {

namespace {

HANDLE as_handle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The most one ReadFile or WriteFile call is given; larger requests are partial, as POSIX allows.
constexpr size_t kLargestCall = size_t(1) << 30;

DWORD call_size(size_t n) { return DWORD(n < kLargestCall ? n : kLargestCall); }

OVERLAPPED at_position(int64_t position) {
    OVERLAPPED where{};
    where.Offset = DWORD(uint64_t(position) & 0xFFFFFFFFu);
    where.OffsetHigh = DWORD(uint64_t(position) >> 32);
    return where;
}

}  // namespace

bool NativeFile::open(const char* path, FileAccess access) {
    close();
    std::wstring name = wide_text(path);
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    DWORD rights = GENERIC_READ;
    DWORD disposition = OPEN_EXISTING;
    // Folders open for reading, as they do on POSIX systems (is_folder tells them apart).
    DWORD flags = FILE_ATTRIBUTE_NORMAL;
    switch (access) {
        case FileAccess::kRead:
            flags |= FILE_FLAG_BACKUP_SEMANTICS;
            break;
        case FileAccess::kReadWrite:
            rights = GENERIC_READ | GENERIC_WRITE;
            disposition = OPEN_ALWAYS;
            break;
        case FileAccess::kReadWriteNew:
            rights = GENERIC_READ | GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        case FileAccess::kWriteNew:
            rights = GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        case FileAccess::kWriteNewPrivate: {
            // A link placed at the name would send the bytes elsewhere: refuse it.
            DWORD attributes = ::GetFileAttributesW(name.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                errno = ELOOP;
                return false;
            }
            rights = GENERIC_WRITE;
            disposition = CREATE_ALWAYS;
            break;
        }
        case FileAccess::kAppend:
            // Append rights alone: every write goes to the end, whatever the position.
            rights = FILE_APPEND_DATA | SYNCHRONIZE;
            disposition = OPEN_ALWAYS;
            break;
    }
    HANDLE file = ::CreateFileW(name.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, disposition, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        set_errno_from_last_error();
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return true;
}

bool NativeFile::close() {
    if (handle_ == kClosed) return true;
    HANDLE file = as_handle(handle_);
    handle_ = kClosed;
    if (::CloseHandle(file)) return true;
    set_errno_from_last_error();
    return false;
}

bool NativeFile::is_folder() const {
    BY_HANDLE_FILE_INFORMATION info{};
    return handle_ != kClosed && ::GetFileInformationByHandle(as_handle(handle_), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int64_t NativeFile::size() const {
    LARGE_INTEGER size{};
    if (handle_ == kClosed || is_folder() || !::GetFileSizeEx(as_handle(handle_), &size)) return 0;
    return int64_t(size.QuadPart);
}

int64_t NativeFile::read_at(int64_t position, void* dst, size_t n) {
    if (position < 0) {
        errno = EINVAL;
        return -1;
    }
    OVERLAPPED where = at_position(position);
    DWORD got = 0;
    if (!::ReadFile(as_handle(handle_), dst, call_size(n), &got, &where)) {
        if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
        set_errno_from_last_error();
        return -1;
    }
    return int64_t(got);
}

int64_t NativeFile::write_at(int64_t position, const void* src, size_t n) {
    if (position < 0) {
        errno = EINVAL;
        return -1;
    }
    OVERLAPPED where = at_position(position);
    DWORD put = 0;
    if (!::WriteFile(as_handle(handle_), src, call_size(n), &put, &where)) {
        set_errno_from_last_error();
        return -1;
    }
    return int64_t(put);
}

bool NativeFile::write_all(const void* src, size_t n) {
    const auto* in = static_cast<const uint8_t*>(src);
    while (n > 0) {
        DWORD put = 0;
        if (!::WriteFile(as_handle(handle_), in, call_size(n), &put, nullptr)) {
            set_errno_from_last_error();
            return false;
        }
        if (put == 0) {
            errno = ENOSPC;
            return false;
        }
        in += put;
        n -= put;
    }
    return true;
}

bool NativeFile::flush_to_disk() {
    if (handle_ == kClosed) return false;
    if (::FlushFileBuffers(as_handle(handle_))) return true;
    set_errno_from_last_error();
    return false;
}

}  // namespace qnb::os
