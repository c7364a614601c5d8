// A TLS client session on a connected TCP slot, as a download stream (OpenSSL). The server's
// certificate must chain to the trusted CAs and name the host; TLS 1.2 at least. Trusted CAs:
// the file named by QUENBIT_CA_FILE when it is set (tests, closed networks), else OpenSSL's
// default store (the system's, or SSL_CERT_FILE / SSL_CERT_DIR). Internal to the networking
// subsystem.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/core/rt_string.h"
#include "runtime/net/download_stream.h"

namespace qnb {

// Runs the handshake on the non-blocking `slot`, sending `host` as the server name and
// checking the certificate against it, within `timeout_ms` (1..30000, else 30000). On failure
// writes one log line with the reason, sets socket error 10061 (10036 when time ran out) and
// returns nullptr.
std::unique_ptr<DownloadStream> open_tls_stream(int32_t slot, const RtString& host, int32_t timeout_ms);

}  // namespace qnb
