// Writing a download beside its target and swapping it in once complete.
#include "runtime/net/pending_file.h"

namespace qnb {

namespace {

constexpr size_t kFileBufferSize = 256 * 1024;

}  // namespace

bool PendingFile::create(std::string final_name) {
    if (!file_.begin(std::move(final_name))) return false;
    buffer_.reserve(kFileBufferSize);
    return true;
}

bool PendingFile::write(const char* data, size_t size) {
    if (buffer_.size() + size > kFileBufferSize && !flush()) return false;
    // Disk full or failing: the download fails.
    if (size >= kFileBufferSize) return file_.write(data, size);
    buffer_.insert(buffer_.end(), data, data + size);
    return true;
}

bool PendingFile::commit() { return flush() && file_.commit(); }

void PendingFile::abandon() {
    file_.abandon();
    buffer_.clear();
}

bool PendingFile::flush() {
    bool ok = file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

}  // namespace qnb
