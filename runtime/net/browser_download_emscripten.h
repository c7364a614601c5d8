// Downloads in the browser: the page's fetch does the connection and, for HTTPS, the TLS and
// the certificate checks. The results, error codes and file rules are those of the socket
// downloads (http_download.h). Internal to the networking subsystem.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// `scheme` is "http" or "https"; port 0 means the scheme's own.
int32_t browser_download_to_file(const char* scheme, const RtString& host, const RtString& path,
                                 int32_t port, const RtString& file_name, int32_t timeout_ms);
RtString browser_download_to_text(const char* scheme, const RtString& host, const RtString& path,
                                  int32_t port, int32_t max_length, int32_t timeout_ms);

}  // namespace qnb
