// A file opened by the system: reads and writes at an offset or in sequence, its size, and
// flushing it to the disk. Calls interrupted by a signal are repeated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qnb::os {

enum class FileAccess {
    kRead,             // an existing file, read only
    kReadWrite,        // read-write, created when missing, bytes kept
    kReadWriteNew,     // read-write, created when missing, emptied
    kWriteNew,         // write only, created when missing, emptied (mode as umask allows)
    kWriteNewPrivate,  // write only, created for this user alone, emptied; a link at the path is refused
    kAppend,           // write only at the end, created when missing
};

class NativeFile {
public:
    NativeFile() = default;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    NativeFile(NativeFile&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }
    NativeFile& operator=(NativeFile&& other) noexcept {
        if (this != &other) {
            close();
            handle_ = other.handle_;
            other.handle_ = kClosed;
        }
        return *this;
    }
    ~NativeFile() { close(); }

    // Opens the path (a folder opens too on some systems: ask is_folder()). False when the
    // system refuses; errno tells why.
    bool open(const char* path, FileAccess access);
    // False when the system reported an error while closing (data may not have reached the file).
    bool close();
    bool is_open() const { return handle_ != kClosed; }
    bool is_folder() const;
    // The file's size in bytes; 0 when it cannot be asked.
    int64_t size() const;

    // Up to n bytes from `position`: the count read (0 at the end), -1 on error.
    int64_t read_at(int64_t position, void* dst, size_t n);
    // Up to n bytes at `position`: the count written, -1 on error.
    int64_t write_at(int64_t position, const void* src, size_t n);
    // Writes all n bytes at the current position; false when any is refused (errno set, ENOSPC
    // when the system wrote nothing without saying why).
    bool write_all(const void* src, size_t n);
    // Waits until the bytes written are on the disk.
    bool flush_to_disk();

private:
    static constexpr intptr_t kClosed = -1;
    intptr_t handle_ = kClosed;
};

}  // namespace qnb::os
