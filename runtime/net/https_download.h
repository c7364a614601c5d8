// One-shot HTTPS downloads into a file or a string: the HTTP download over TLS.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Fetches https://host:port/path (port 0 means 443) into `file_name`, with the same request,
// results, error codes and file rules as http_get_to_file. The server's certificate must chain
// to the system's CA store (or to the file named by QUENBIT_CA_FILE) and name `host`; TLS 1.2
// at least. A failed handshake or check logs one line with the reason and gives 0 with socket
// error 10061 (10036 when the handshake outlasts `timeout_ms`).
int32_t https_get_to_file(const RtString& host, const RtString& path, int32_t port,
                          const RtString& file_name, int32_t timeout_ms);
// Fetches the body as text, cut to at most `max_length` bytes; empty text on failure.
RtString https_get_to_text(const RtString& host, const RtString& path, int32_t port,
                           int32_t max_length, int32_t timeout_ms);

}  // namespace qnb
