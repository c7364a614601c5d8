// Writing a download beside its target and swapping it in once complete.
#include "runtime/net/pending_file.h"

#include <cerrno>
#include <cstdio>        // Required for: rename
#include <cstdlib>       // Required for: mkostemp
#include <fcntl.h>       // Required for: O_CLOEXEC
#include <sys/stat.h>    // Required for: fchmod, umask
#include <unistd.h>      // Required for: write, close, unlink

namespace qnb {

namespace {

constexpr size_t kFileBufferSize = 256 * 1024;

}  // namespace

bool PendingFile::create(std::string final_name) {
    final_name_ = std::move(final_name);
    temp_name_ = final_name_ + ".XXXXXX";
    handle_ = mkostemp(temp_name_.data(), O_CLOEXEC);
    if (handle_ < 0) {
        temp_name_.clear();
        return false;
    }
    // mkostemp makes the file private; give it the mode a newly created file would get.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(handle_, 0666 & ~mask);
    buffer_.reserve(kFileBufferSize);
    return true;
}

bool PendingFile::write(const char* data, size_t size) {
    if (buffer_.size() + size > kFileBufferSize && !flush()) return false;
    if (size >= kFileBufferSize) return write_through(data, size);
    buffer_.insert(buffer_.end(), data, data + size);
    return true;
}

bool PendingFile::commit() {
    if (handle_ < 0 || !flush()) return false;
    int handle = handle_;
    handle_ = -1;
    if (close(handle) != 0 || rename(temp_name_.c_str(), final_name_.c_str()) != 0) {
        int err = errno;
        unlink(temp_name_.c_str());
        temp_name_.clear();
        errno = err;
        return false;
    }
    temp_name_.clear();
    return true;
}

void PendingFile::abandon() {
    if (handle_ >= 0) close(handle_);
    handle_ = -1;
    if (!temp_name_.empty()) unlink(temp_name_.c_str());
    temp_name_.clear();
}

bool PendingFile::flush() {
    bool ok = write_through(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool PendingFile::write_through(const char* data, size_t size) {
    while (size > 0) {
        ssize_t written = ::write(handle_, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written == 0) errno = ENOSPC;
        if (written <= 0) return false;  // disk full or failing: the download fails
        data += written;
        size -= size_t(written);
    }
    return true;
}

}  // namespace qnb
