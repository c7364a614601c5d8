// The HTTP/1.0 download: the shared download session over the plain socket.
#include "runtime/net/http_download.h"

#include "runtime/net/download_session.h"

namespace qnb {

int32_t http_get_to_file(const RtString& host, const RtString& path, int32_t port,
                         const RtString& file_name, int32_t timeout_ms) {
    return download_to_file(kPlainTransport, host, path, port, file_name, timeout_ms);
}

RtString http_get_to_text(const RtString& host, const RtString& path, int32_t port,
                          int32_t max_length, int32_t timeout_ms) {
    return download_to_text(kPlainTransport, host, path, port, max_length, timeout_ms);
}

}  // namespace qnb
