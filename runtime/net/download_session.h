// One download from the connect to the last body byte, shared by the HTTP and HTTPS commands:
// connect, open the stream, send the request, skip the header, deliver the body into a file or
// a text. The two commands differ only in their transport. Internal to the networking
// subsystem.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/rt_string.h"
#include "runtime/net/download_stream.h"

namespace qnb {

struct DownloadTransport {
    // The port a request for port 0 goes to.
    int32_t default_port;
    // Turns the connected slot into the stream the request and reply travel over. nullptr,
    // with the socket error set, when that fails; `timeout_ms` bounds anything it waits for.
    std::unique_ptr<DownloadStream> (*open)(int32_t slot, const RtString& host, int32_t timeout_ms);
};

// The plain socket, port 80.
extern const DownloadTransport kPlainTransport;

// 1 when the whole body is in `file_name`, else 0 with an older file left as it was.
int32_t download_to_file(const DownloadTransport& transport, const RtString& host,
                         const RtString& path, int32_t port, const RtString& file_name,
                         int32_t timeout_ms);
// The body cut to at most `max_length` bytes; empty text on failure.
RtString download_to_text(const DownloadTransport& transport, const RtString& host,
                          const RtString& path, int32_t port, int32_t max_length,
                          int32_t timeout_ms);

}  // namespace qnb
