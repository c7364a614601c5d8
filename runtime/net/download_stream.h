// The connection a download talks over, seen as a byte stream: the plain socket of an HTTP
// download, or a TLS session on that socket for HTTPS. Request, header scan and file handling
// above it are the same for both. Internal to the networking subsystem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/net/socket_sys.h"

namespace qnb {

enum class StreamRead {
    kData,                // bytes arrived
    kEnded,               // the peer ended the stream properly
    kEndedWithoutNotice,  // the connection closed without the end-of-stream notice TLS sends,
                          // so the bytes before it may have been cut short
    kWaitRead,            // nothing yet: wait until the handle is readable
    kWaitWrite,           // the stream must send before it can read on: wait until writable
    kFailed,              // the stream broke; the socket error says why
};

class DownloadStream {
public:
    explicit DownloadStream(SocketHandle handle) : handle_(handle) {}
    virtual ~DownloadStream() = default;
    DownloadStream(const DownloadStream&) = delete;
    DownloadStream& operator=(const DownloadStream&) = delete;

    // Sends every byte; false with the socket error set.
    virtual bool send_all(std::string_view bytes) = 0;
    // One read of at most `size` bytes; for kData the count is in `got`.
    virtual StreamRead read(char* buffer, size_t size, size_t& got) = 0;

    // The system handle to wait on.
    SocketHandle handle() const { return handle_; }

private:
    SocketHandle handle_;
};

// The open TCP slot itself: a close by the peer ends the stream.
class SocketStream final : public DownloadStream {
public:
    explicit SocketStream(int32_t slot);
    bool send_all(std::string_view bytes) override;
    StreamRead read(char* buffer, size_t size, size_t& got) override;

private:
    int32_t slot_;
};

}  // namespace qnb
