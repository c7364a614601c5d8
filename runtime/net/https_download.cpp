// The HTTPS download: the shared download session over a verified TLS stream.
#include "runtime/net/https_download.h"

#include "runtime/net/download_session.h"
#include "runtime/net/tls_stream.h"

namespace qnb {

namespace {

const DownloadTransport kTlsTransport = {443, open_tls_stream};

}  // namespace

int32_t https_get_to_file(const RtString& host, const RtString& path, int32_t port,
                          const RtString& file_name, int32_t timeout_ms) {
    return download_to_file(kTlsTransport, host, path, port, file_name, timeout_ms);
}

RtString https_get_to_text(const RtString& host, const RtString& path, int32_t port,
                           int32_t max_length, int32_t timeout_ms) {
    return download_to_text(kTlsTransport, host, path, port, max_length, timeout_ms);
}

}  // namespace qnb
