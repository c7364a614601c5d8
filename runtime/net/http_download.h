// One-shot HTTP/1.0 downloads into a file or a string.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Fetches http://host:port/path (port 0 means 80) into `file_name`: 1 on success, 0 on
// failure. The file is replaced only by a complete download; a failed one leaves an older
// file as it was. "mem://" names are refused before any traffic. `timeout_ms` bounds the
// connect and every wait for data (1..30000, anything else means 30000).
int32_t http_get_to_file(const RtString& host, const RtString& path, int32_t port,
                         const RtString& file_name, int32_t timeout_ms);
// Fetches the body as text, cut to at most `max_length` bytes; empty text on failure.
RtString http_get_to_text(const RtString& host, const RtString& path, int32_t port,
                          int32_t max_length, int32_t timeout_ms);

}  // namespace qnb
