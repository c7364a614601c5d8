// ReplacingFile: temporary file, flush to disk, rename, in the system-neutral calls.
#include "runtime/os/replacing_file.h"

#include <cerrno>

#include "runtime/os/native_paths.h"
#include "runtime/os/persistent_storage.h"
#include "runtime/os/processes.h"

namespace qnb::os {

namespace {
constexpr size_t kBufferSize = 256 * 1024;
}  // namespace

bool ReplacingFile::begin(std::string target, Durability durability) {
    abandon();
    if (target.empty()) {
        errno = ENOENT;
        return false;
    }
    target_ = std::move(target);
    durability_ = durability;
    // One name per process: a replace interrupted by a crash leaves one stale file, not many.
    temp_ = target_ + ".tmp" + std::to_string(current_process_id());
    if (!file_.open(temp_.c_str(), FileAccess::kWriteNew)) {
        temp_.clear();
        return false;
    }
    buffer_.reserve(kBufferSize);
    return true;
}

bool ReplacingFile::write(const void* data, size_t size) {
    if (!file_.is_open()) return false;
    if (buffer_.size() + size > kBufferSize && !write_buffer()) return false;
    if (size >= kBufferSize) return file_.write_all(data, size);
    const auto* bytes = static_cast<const char*>(data);
    buffer_.insert(buffer_.end(), bytes, bytes + size);
    return true;
}

bool ReplacingFile::write_buffer() {
    bool ok = file_.write_all(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool ReplacingFile::commit() {
    if (!file_.is_open() || !write_buffer()) return false;
    bool ok = durability_ != Durability::kFlushedToDisk || file_.flush_to_disk();
    ok = file_.close() && ok;
    if (ok && rename_file(temp_.c_str(), target_.c_str())) {
        temp_.clear();
        // Either way the file is to outlast the program: in the browser nothing else would
        // carry a download or a saved picture out of memory.
        keep_written_files();
        return true;
    }
    int err = errno;
    abandon();
    errno = err;
    return false;
}

void ReplacingFile::abandon() {
    buffer_.clear();
    file_.close();
    if (!temp_.empty()) remove_file(temp_.c_str());
    temp_.clear();
}

bool replace_file(const std::string& target, const void* data, size_t size, Durability durability) {
    ReplacingFile file;
    return file.begin(target, durability) && file.write(data, size) && file.commit();
}

}  // namespace qnb::os
