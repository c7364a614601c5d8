// The HTTP download in the browser: through the page's fetch.
#include "runtime/net/browser_download_emscripten.h"
#include "runtime/net/http_download.h"

namespace qnb {

int32_t http_get_to_file(const RtString& host, const RtString& path, int32_t port,
                         const RtString& file_name, int32_t timeout_ms) {
    return browser_download_to_file("http", host, path, port, file_name, timeout_ms);
}

RtString http_get_to_text(const RtString& host, const RtString& path, int32_t port,
                          int32_t max_length, int32_t timeout_ms) {
    return browser_download_to_text("http", host, path, port, max_length, timeout_ms);
}

}  // namespace qnb
