// The download loop over a stream: request out, header skipped, body delivered.
#include "runtime/net/download_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>

#include "runtime/net/http_reply_scanner.h"
#include "runtime/net/download_target.h"
#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_io.h"
#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"
#include "runtime/net/tcp_sockets.h"

namespace qnb {

namespace {

constexpr size_t kReceiveChunk = 1023;
// Longest single wait for data before checking the idle limit again.
constexpr int kDataWaitMs = 5;

std::unique_ptr<DownloadStream> open_socket_stream(int32_t slot, const RtString&, int32_t) {
    return std::make_unique<SocketStream>(slot);
}

// The text side of a download: at most `limit` bytes are kept.
struct TextSink {
    std::string bytes;
    size_t limit = 0;
};

// Receives the reply into the file and/or text. Returns false on any failure with the last
// socket error set.
bool receive_reply(DownloadStream& stream, int32_t timeout_ms, os::ReplacingFile* file, TextSink* text) {
    using Clock = std::chrono::steady_clock;
    const auto idle_limit = std::chrono::milliseconds(effective_connect_timeout(timeout_ms));
    HttpReplyScanner scanner;
    int64_t body_bytes = 0;
    char chunk[kReceiveChunk];
    Clock::time_point last_data = Clock::now();
    StreamRead state;
    for (;;) {
        size_t got = 0;
        state = stream.read(chunk, sizeof chunk, got);
        if (state == StreamRead::kWaitRead || state == StreamRead::kWaitWrite) {
            // Nothing waiting: wait for data rather than sleeping a fixed time, so that the
            // transfer runs at the speed of the link; a silent server still ends the wait.
            if (Clock::now() - last_data > idle_limit) {
                set_socket_error(kNetTimedOut);
                return false;
            }
            socket_sys::wait(stream.handle(), state == StreamRead::kWaitWrite, kDataWaitMs);
            continue;
        }
        if (state == StreamRead::kFailed) return false;
        if (state != StreamRead::kData) break;
        last_data = Clock::now();
        std::string_view received(chunk, got);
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
    // The server ended the stream: complete only if a header came and the body has the length
    // the server announced. A stream that ended without notice may have been cut anywhere, so
    // only an announced length that arrived in full makes its body complete.
    const int64_t announced = scanner.content_length();
    const bool complete = scanner.header_ended() &&
        (announced >= 0 ? body_bytes >= announced : state == StreamRead::kEnded);
    if (!complete) {
        set_socket_error(kNetConnectionReset);
        return false;
    }
    return true;
}

// Connects, opens the stream, sends the request and receives the reply. Balances its own
// net_startup in every case, keeping the error that decided the outcome.
bool download(const DownloadTransport& transport, const RtString& host, const RtString& path,
              int32_t port, int32_t timeout_ms, os::ReplacingFile* file, TextSink* text) {
    net_startup();
    bool ok = false;
    int32_t slot = tcp_connect_to(host, port == 0 ? transport.default_port : port, timeout_ms);
    if (slot >= 0) {
        socket_set_blocking(slot, false);
        std::unique_ptr<DownloadStream> stream = transport.open(slot, host, timeout_ms);
        if (stream != nullptr && stream->send_all(http_request_text(host.view(), path.view()))) {
            ok = receive_reply(*stream, timeout_ms, file, text);
        }
        int32_t error = socket_last_error();
        stream.reset();  // the stream says goodbye on the socket before it closes
        socket_close(slot);
        set_socket_error(error);
    }
    int32_t error = socket_last_error();
    net_cleanup();
    set_socket_error(ok ? int32_t(kNetSuccess) : error);
    return ok;
}

}  // namespace

const DownloadTransport kPlainTransport = {80, open_socket_stream};

int32_t download_to_file(const DownloadTransport& transport, const RtString& host,
                         const RtString& path, int32_t port, const RtString& file_name,
                         int32_t timeout_ms) {
    os::ReplacingFile file;
    if (!begin_download_target(file_name, file)) return 0;
    if (!download(transport, host, path, port, timeout_ms, &file, nullptr)) return 0;
    if (!file.commit()) {
        set_socket_error_from_system(errno);
        return 0;
    }
    return 1;
}

RtString download_to_text(const DownloadTransport& transport, const RtString& host,
                          const RtString& path, int32_t port, int32_t max_length,
                          int32_t timeout_ms) {
    TextSink text;
    text.limit = size_t(std::max(max_length, 0));
    if (!download(transport, host, path, port, timeout_ms, nullptr, &text)) return RtString();
    return RtString(text.bytes);
}

}  // namespace qnb
