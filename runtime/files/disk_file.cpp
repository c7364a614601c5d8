// DiskFile: positioned reads through a 64 KiB cache, positioned writes straight to the file.
#include "runtime/files/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qnb {

namespace {
constexpr size_t kCacheBytes = 64 * 1024;
}

bool DiskFile::open_with(const char* path, int flags) {
    close();
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    cache_length_ = 0;
    return true;
}

bool DiskFile::open_read(const char* path) { return open_with(path, O_RDONLY); }

bool DiskFile::open_new(const char* path) {
    ::unlink(path);
    return open_with(path, O_RDWR | O_CREAT | O_TRUNC);
}

bool DiskFile::open_append(const char* path) { return open_with(path, O_RDWR | O_CREAT); }

void DiskFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    cache_length_ = 0;
}

int64_t DiskFile::size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return int64_t(st.st_size);
}

size_t DiskFile::read_at(int64_t position, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        // Large reads bypass the cache; small ones are served from it.
        if (n - done >= kCacheBytes) {
            ssize_t got = ::pread(fd_, out + done, n - done, position + int64_t(done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
            continue;
        }
        const uint8_t* bytes = nullptr;
        size_t available = peek_at(position + int64_t(done), &bytes);
        if (available == 0) break;
        size_t take = available < n - done ? available : n - done;
        std::memcpy(out + done, bytes, take);
        done += take;
    }
    return done;
}

size_t DiskFile::peek_at(int64_t position, const uint8_t** bytes) {
    if (fd_ < 0 || position < 0) return 0;
    if (position < cache_start_ || position >= cache_start_ + int64_t(cache_length_)) {
        if (!cache_) cache_ = std::make_unique<uint8_t[]>(kCacheBytes);
        cache_length_ = 0;
        ssize_t got;
        do {
            got = ::pread(fd_, cache_.get(), kCacheBytes, position);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) return 0;
        cache_start_ = position;
        cache_length_ = size_t(got);
    }
    size_t offset = size_t(position - cache_start_);
    *bytes = cache_.get() + offset;
    return cache_length_ - offset;
}

bool DiskFile::write_at(int64_t position, const void* src, size_t n) {
    if (fd_ < 0 || position < 0) return false;
    cache_length_ = 0;  // the cache may hold the bytes being replaced
    const auto* in = static_cast<const uint8_t*>(src);
    size_t done = 0;
    while (done < n) {
        ssize_t put = ::pwrite(fd_, in + done, n - done, position + int64_t(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

}  // namespace qnb
