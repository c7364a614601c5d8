// The HTTP/1.0 download: connect, send the request, skip the header, deliver the body.
#include "runtime/net/http_download.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>       // Required for: open flags
#include <string>
#include <sys/socket.h>  // Required for: recv
#include <sys/stat.h>    // Required for: fchmod, umask
#include <unistd.h>      // Required for: write, close, unlink
#include <vector>

#include "runtime/files/file_system.h"  // Required for: system_path
#include "runtime/files/memory_file.h"  // Required for: is_memory_file_name
#include "runtime/net/http_reply_scanner.h"
#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_io.h"
#include "runtime/net/socket_table.h"
#include "runtime/net/tcp_sockets.h"

namespace qnb {

namespace {

constexpr size_t kReceiveChunk = 1023;
// Longest single wait for data before checking the idle limit again.
constexpr int kDataWaitMs = 5;
constexpr size_t kFileBufferSize = 256 * 1024;

// The target file of a download. The body goes to a temporary file beside it, which replaces
// the target only when the download is complete, so a failure never leaves half a file where
// an older one was.
class PendingFile {
public:
    ~PendingFile() { abandon(); }

    bool create(std::string final_name) {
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

    bool write(const char* data, size_t size) {
        if (buffer_.size() + size > kFileBufferSize && !flush()) return false;
        if (size >= kFileBufferSize) return write_through(data, size);
        buffer_.insert(buffer_.end(), data, data + size);
        return true;
    }

    bool commit() {
        if (handle_ < 0 || !flush()) return false;
        int handle = handle_;
        handle_ = -1;
        if (close(handle) != 0 || rename(temp_name_.c_str(), final_name_.c_str()) != 0) {
            unlink(temp_name_.c_str());
            temp_name_.clear();
            return false;
        }
        temp_name_.clear();
        return true;
    }

    void abandon() {
        if (handle_ >= 0) close(handle_);
        handle_ = -1;
        if (!temp_name_.empty()) unlink(temp_name_.c_str());
        temp_name_.clear();
    }

private:
    bool flush() {
        bool ok = write_through(buffer_.data(), buffer_.size());
        buffer_.clear();
        return ok;
    }

    bool write_through(const char* data, size_t size) {
        while (size > 0) {
            ssize_t written = ::write(handle_, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;  // disk full or failing: the download fails
            data += written;
            size -= size_t(written);
        }
        return true;
    }

    std::string final_name_;
    std::string temp_name_;
    int handle_ = -1;
    std::vector<char> buffer_;
};

// The text side of a download: at most `limit` bytes are kept.
struct TextSink {
    std::string bytes;
    size_t limit = 0;
};

// Receives the reply into the file and/or text. Returns false on any failure with the last
// socket error set.
bool receive_reply(int32_t slot, int32_t timeout_ms, PendingFile* file, TextSink* text) {
    using Clock = std::chrono::steady_clock;
    const auto idle_limit = std::chrono::milliseconds(effective_connect_timeout(timeout_ms));
    const int handle = socket_table().slots[slot].handle;
    HttpReplyScanner scanner;
    int64_t body_bytes = 0;
    char chunk[kReceiveChunk];
    Clock::time_point last_data = Clock::now();
    for (;;) {
        ssize_t got = recv(handle, chunk, sizeof chunk, 0);
        if (got < 0) {
            int err = errno;
            if (err == EINTR) continue;
            set_socket_error_from_system(err);
            if (err != EAGAIN && err != EWOULDBLOCK) return false;  // a reset loses the rest
            // Nothing waiting: wait for data rather than sleeping a fixed time, so that the
            // transfer runs at the speed of the link; a silent server still ends the wait.
            if (Clock::now() - last_data > idle_limit) {
                set_socket_error(kNetTimedOut);
                return false;
            }
            wait_for_handle(handle, false, kDataWaitMs);
            continue;
        }
        if (got == 0) break;
        last_data = Clock::now();
        std::string_view received(chunk, size_t(got));
        size_t header_part = scanner.feed(received);
        std::string_view body = received.substr(header_part);
        if (!scanner.header_ended()) continue;
        if (file != nullptr && !body.empty() && !file->write(body.data(), body.size())) {
            set_socket_error_from_system(errno);
            return false;
        }
        body_bytes += int64_t(body.size());
        if (text != nullptr) {
            size_t room = text->limit - text->bytes.size();
            text->bytes.append(body.data(), std::min(room, body.size()));
            if (text->bytes.size() >= text->limit) return true;  // text full: enough received
        }
    }
    // The server closed the connection: complete only if a header came and the body has the
    // length the server announced.
    if (!scanner.header_ended()) {
        set_socket_error(kNetConnectionReset);
        return false;
    }
    if (scanner.content_length() >= 0 && body_bytes < scanner.content_length()) {
        set_socket_error(kNetConnectionReset);
        return false;
    }
    return true;
}

// Connects, sends the request and receives the reply. Balances its own net_startup in every
// case, keeping the error that decided the outcome.
bool download(const RtString& host, const RtString& path, int32_t port, int32_t timeout_ms,
              PendingFile* file, TextSink* text) {
    net_startup();
    bool ok = false;
    int32_t slot = tcp_connect_to(host, port == 0 ? 80 : port, timeout_ms);
    if (slot >= 0) {
        socket_set_blocking(slot, false);
        std::string request = http_request_text(host.view(), path.view());
        if (socket_send(slot, RtString(request)) > 0) {
            ok = receive_reply(slot, timeout_ms, file, text);
        }
        int32_t error = socket_last_error();
        socket_close(slot);
        set_socket_error(error);
    }
    int32_t error = socket_last_error();
    net_cleanup();
    set_socket_error(ok ? int32_t(kNetSuccess) : error);
    return ok;
}

}  // namespace

int32_t http_get_to_file(const RtString& host, const RtString& path, int32_t port,
                         const RtString& file_name, int32_t timeout_ms) {
    // Memory files are read-only: refused before any traffic.
    if (is_memory_file_name(file_name)) return 0;
    std::string name = system_path(file_name).str();
    struct stat existing;
    if (stat(name.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return 0;
    if (name.empty() || name.find('\0') != std::string::npos) return 0;
    PendingFile file;
    if (!file.create(name)) return 0;
    if (!download(host, path, port, timeout_ms, &file, nullptr)) return 0;
    if (!file.commit()) {
        set_socket_error_from_system(errno);
        return 0;
    }
    return 1;
}

RtString http_get_to_text(const RtString& host, const RtString& path, int32_t port,
                          int32_t max_length, int32_t timeout_ms) {
    TextSink text;
    text.limit = size_t(std::max(max_length, 0));
    if (!download(host, path, port, timeout_ms, nullptr, &text)) return RtString();
    return RtString(text.bytes);
}

}  // namespace qnb
