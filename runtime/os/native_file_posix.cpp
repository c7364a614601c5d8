// NativeFile over a POSIX descriptor.
#include "runtime/os/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qnb::os {

namespace {

// kWriteNewPrivate adds O_NOFOLLOW, so open fails when the last name in the path is a symbolic
// link.
int open_flags(FileAccess access) {
    switch (access) {
        case FileAccess::kRead: return O_RDONLY;
        case FileAccess::kReadWrite: return O_RDWR | O_CREAT;
        case FileAccess::kReadWriteNew: return O_RDWR | O_CREAT | O_TRUNC;
        case FileAccess::kWriteNew: return O_WRONLY | O_CREAT | O_TRUNC;
        case FileAccess::kWriteNewPrivate: return O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
        case FileAccess::kAppend: return O_WRONLY | O_CREAT | O_APPEND;
    }
    return O_RDONLY;
}

// The mode counts only when open creates the file, and umask then narrows it: 0666 under a umask
// of 022 gives 0644.
mode_t create_mode(FileAccess access) {
    switch (access) {
        case FileAccess::kWriteNewPrivate: return 0600;
        case FileAccess::kAppend: return 0644;  // the log
        default: return 0666;
    }
}

}  // namespace

bool NativeFile::open(const char* path, FileAccess access) {
    // Any file already held is closed first, so reopening never leaks a descriptor; a failed open
    // leaves the object closed.
    close();
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started later.
        fd = ::open(path, open_flags(access) | O_CLOEXEC, create_mode(access));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    handle_ = fd;
    return true;
}

bool NativeFile::close() {
    if (handle_ == kClosed) return true;
    int fd = int(handle_);
    // The handle is cleared before close, so the object ends closed even when close reports an
    // error, and the descriptor is never closed twice.
    handle_ = kClosed;
    return ::close(fd) == 0;
}

bool NativeFile::is_folder() const {
    struct stat st;
    return handle_ != kClosed && ::fstat(int(handle_), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t NativeFile::size() const {
    struct stat st;
    if (handle_ == kClosed || ::fstat(int(handle_), &st) != 0) return 0;
    return int64_t(st.st_size);
}

int64_t NativeFile::read_at(int64_t position, void* dst, size_t n) {
    ssize_t got;
    do {
        // pread and pwrite leave the file position alone, so offset calls do not move the position
        // that write_all continues from.
        got = ::pread(int(handle_), dst, n, position);
    } while (got < 0 && errno == EINTR);
    return got;
}

int64_t NativeFile::write_at(int64_t position, const void* src, size_t n) {
    ssize_t put;
    do {
        put = ::pwrite(int(handle_), src, n, position);
    } while (put < 0 && errno == EINTR);
    return put;
}

bool NativeFile::write_all(const void* src, size_t n) {
    const auto* in = static_cast<const uint8_t*>(src);
    while (n > 0) {
        // write may take fewer bytes than asked; the loop advances by the count taken and offers
        // the rest again.
        ssize_t put = ::write(int(handle_), in, n);
        if (put < 0 && errno == EINTR) continue;
        // A write that takes nothing would repeat forever; it becomes a failure with ENOSPC.
        if (put == 0) errno = ENOSPC;
        if (put <= 0) return false;
        in += put;
        n -= size_t(put);
    }
    return true;
}

}  // namespace qnb::os
