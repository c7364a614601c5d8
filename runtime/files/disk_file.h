// A disk file behind a channel: a native file with a read cache. Every call names the
// byte position, so the channel's own position is the only one that counts; writes go
// straight to the file so a failed write is seen by the write that caused it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/os/native_file.h"

namespace qnb {

class DiskFile {
public:
    DiskFile() = default;
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;
    ~DiskFile() { close(); }

    bool open_read(const char* path);
    // Deletes the file and creates it anew, read-write.
    bool open_new(const char* path);
    // Opens or creates the file read-write, keeping its bytes.
    bool open_append(const char* path);
    // Closes the file; one written to is handed to os::keep_written_files.
    void close();
    bool is_open() const { return file_.is_open(); }
    int64_t size() const;

    // Up to n bytes from `position`; returns the count read (short at the end of the file).
    size_t read_at(int64_t position, void* dst, size_t n);
    // The bytes cached from `position` on, refilling the cache when needed; 0 at the end.
    size_t peek_at(int64_t position, const uint8_t** bytes);
    // True when all n bytes were written.
    bool write_at(int64_t position, const void* src, size_t n);

private:
    bool open_with(const char* path, os::FileAccess access);

    os::NativeFile file_;
    std::unique_ptr<uint8_t[]> cache_;
    int64_t cache_start_ = 0;
    size_t cache_length_ = 0;
    bool written_ = false;  // since it was opened
};

}  // namespace qnb
