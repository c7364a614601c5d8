// The HTTPS download in the browser: the page's fetch, which also does the TLS and trusts
// what the browser trusts.
#include "runtime/net/browser_download_emscripten.h"
#include "runtime/net/https_download.h"

namespace qnb {

int32_t https_get_to_file(const RtString& host, const RtString& path, int32_t port,
                         const RtString& file_name, int32_t timeout_ms) {
    return browser_download_to_file("https", host, path, port, file_name, timeout_ms);
}

RtString https_get_to_text(const RtString& host, const RtString& path, int32_t port,
                          int32_t max_length, int32_t timeout_ms) {
    return browser_download_to_text("https", host, path, port, max_length, timeout_ms);
}

}  // namespace qnb
