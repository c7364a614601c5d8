// DiskFile: positioned reads through a 64 KiB cache, positioned writes straight to the file.
#include "runtime/files/disk_file.h"

#include <cstring>

#include "runtime/os/native_paths.h"
#include "runtime/os/persistent_storage.h"

namespace qnb {

namespace {
// Reads of at least this many bytes go straight to the file; smaller ones are served from a cache
// of this size.
constexpr size_t kCacheBytes = 64 * 1024;
}

// Closing first hands any earlier file that was written to over to os::keep_written_files before
// it is replaced; a folder opens but is refused.
bool DiskFile::open_with(const char* path, os::FileAccess access) {
    close();
    if (!file_.open(path, access)) return false;
    if (file_.is_folder()) {
        file_.close();
        return false;
    }
    cache_length_ = 0;
    return true;
}

bool DiskFile::open_read(const char* path) { return open_with(path, os::FileAccess::kRead); }

bool DiskFile::open_new(const char* path) {
    // The removal's result is not looked at, so a file that does not exist yet opens the same way.
    os::remove_file(path);
    return open_with(path, os::FileAccess::kReadWriteNew);
}

bool DiskFile::open_append(const char* path) { return open_with(path, os::FileAccess::kReadWrite); }

void DiskFile::close() {
    file_.close();
    cache_length_ = 0;
    // In the browser nothing else carries a file written through a channel out of memory.
    if (written_) os::keep_written_files();
    written_ = false;
}

int64_t DiskFile::size() const { return file_.size(); }

size_t DiskFile::read_at(int64_t position, void* dst, size_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    size_t done = 0;
    while (done < n) {
        // Large reads bypass the cache; small ones are served from it.
        if (n - done >= kCacheBytes) {
            int64_t got = file_.read_at(position + int64_t(done), out + done, n - done);
            // Zero or fewer bytes means the end of the file or a failure: the count read so far is
            // returned.
            if (got <= 0) break;
            done += size_t(got);
            continue;
        }
        const uint8_t* bytes = nullptr;
        size_t available = peek_at(position + int64_t(done), &bytes);
        // Nothing available at this position: the read ends short.
        if (available == 0) break;
        size_t take = available < n - done ? available : n - done;
        std::memcpy(out + done, bytes, take);
        done += take;
    }
    return done;
}

size_t DiskFile::peek_at(int64_t position, const uint8_t** bytes) {
    if (!file_.is_open() || position < 0) return 0;
    // The cache holds one window from cache_start_; a position outside it refills from that
    // position, so a read at 70000 caches bytes 70000 to 135535.
    if (position < cache_start_ || position >= cache_start_ + int64_t(cache_length_)) {
        if (!cache_) cache_ = std::make_unique<uint8_t[]>(kCacheBytes);
        // Emptied before the read so that a failed refill leaves no window labelled with the old
        // start.
        cache_length_ = 0;
        int64_t got = file_.read_at(position, cache_.get(), kCacheBytes);
        if (got <= 0) return 0;
        cache_start_ = position;
        cache_length_ = size_t(got);
    }
    size_t offset = size_t(position - cache_start_);
    *bytes = cache_.get() + offset;
    // Every byte from position to the end of the window, which read_at trims to what it still
    // needs.
    return cache_length_ - offset;
}

bool DiskFile::write_at(int64_t position, const void* src, size_t n) {
    if (!file_.is_open() || position < 0) return false;
    cache_length_ = 0;  // the cache may hold the bytes being replaced
    written_ = true;
    const auto* in = static_cast<const uint8_t*>(src);
    size_t done = 0;
    // Partial writes continue from where they stopped; one that writes nothing fails the whole
    // call, with the bytes before it already in the file.
    while (done < n) {
        int64_t put = file_.write_at(position + int64_t(done), in + done, n - done);
        if (put <= 0) return false;
        done += size_t(put);
    }
    return true;
}

}  // namespace qnb
