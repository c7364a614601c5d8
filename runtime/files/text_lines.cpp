// Line splitting for the settings stores, and the crash-safe file replacement they write with.
#include "runtime/files/text_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/files/file_channels.h"

namespace qnb {

std::vector<std::string> split_text_lines(const uint8_t* data, size_t size, size_t max_lines) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < size && lines.size() < max_lines) {
        size_t left = size - at;
        size_t limit = left < size_t(kMaxLineBytes) ? left : size_t(kMaxLineBytes);
        const void* feed = std::memchr(data + at, '\n', limit);
        size_t length = feed != nullptr ? size_t(static_cast<const uint8_t*>(feed) - (data + at)) : limit;
        size_t kept = length;
        if (feed != nullptr && kept > 0 && data[at + kept - 1] == '\r') --kept;
        lines.emplace_back(reinterpret_cast<const char*>(data + at), kept);
        at += length + (feed != nullptr ? 1 : 0);
    }
    return lines;
}

bool replace_file_atomically(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == bytes.size() && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

}  // namespace qnb
