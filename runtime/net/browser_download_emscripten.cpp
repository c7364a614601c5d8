// One download through emscripten_fetch. The program waits for it as for a socket download,
// but by handing control back to the page (ASYNCIFY) until the fetch ends: the page needs its
// turn to carry the request at all.
#include "runtime/net/browser_download_emscripten.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/net/download_target.h"
#include "runtime/net/socket_errors.h"
#include "runtime/net/tcp_sockets.h"    // Required for: effective_connect_timeout
#include "runtime/os/clock.h"

namespace qnb {

namespace {

// How often a waiting download looks whether its fetch has ended.
constexpr unsigned kPollMs = 2;

struct FetchOutcome {
    bool ended = false;
    bool reply_began = false;  // the reply's header came (the fetch went past HEADERS_RECEIVED)
};

void fetch_ended(emscripten_fetch_t* fetch) { static_cast<FetchOutcome*>(fetch->userData)->ended = true; }

// A failed fetch ends with ready state 4 and status 0 whether or not a reply had begun; only
// the states on the way say which.
void fetch_state_changed(emscripten_fetch_t* fetch) {
    if ((fetch->readyState == 2 || fetch->readyState == 3) && fetch->status != 0)
        static_cast<FetchOutcome*>(fetch->userData)->reply_began = true;
}

std::string address_of(const char* scheme, const RtString& host, const RtString& path, int32_t port) {
    std::string address = std::string(scheme) + "://" + host.str();
    if (port != 0) address += ":" + std::to_string(port);
    std::string rest = path.str();
    if (rest.empty() || rest[0] != '/') address += '/';
    return address + rest;
}

// Fetches the address into memory. The fetch when a reply came (whatever its status: like the
// socket download, an error page is still the body); nullptr with the socket error set when
// none did. The caller closes it.
emscripten_fetch_t* fetch_reply(const char* scheme, const RtString& host, const RtString& path,
                                int32_t port, int32_t timeout_ms) {
    const int32_t limit_ms = effective_connect_timeout(timeout_ms);
    std::string address = address_of(scheme, host, path, port);
    if (host.empty() || address.find_first_of(std::string("\0\r\n ", 4)) != std::string::npos) {
        set_socket_error(kNetHostNotFound);
        return nullptr;
    }
    FetchOutcome outcome;
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attributes.timeoutMSecs = unsigned(limit_ms);
    attributes.userData = &outcome;
    attributes.onsuccess = fetch_ended;
    attributes.onerror = fetch_ended;
    attributes.onreadystatechange = fetch_state_changed;
    const int64_t started = os::monotonic_ns();
    emscripten_fetch_t* fetch = emscripten_fetch(&attributes, address.c_str());
    if (fetch == nullptr) {
        set_socket_error(kNetConnectionRefused);
        return nullptr;
    }
    while (!outcome.ended) emscripten_sleep(kPollMs);
    if (fetch->status == 0) {
        // No whole reply: cut off after it began (as the socket download says of a reply that
        // broke off), or none at all: refused, unreachable, blocked by the browser, out of time.
        const bool out_of_time = os::monotonic_ns() - started >= int64_t(limit_ms) * 1000000;
        set_socket_error(out_of_time ? kNetTimedOut : outcome.reply_began ? kNetConnectionReset : kNetConnectionRefused);
        emscripten_fetch_close(fetch);
        return nullptr;
    }
    return fetch;
}

}  // namespace

int32_t browser_download_to_file(const char* scheme, const RtString& host, const RtString& path,
                                 int32_t port, const RtString& file_name, int32_t timeout_ms) {
    os::ReplacingFile file;
    if (!begin_download_target(file_name, file)) return 0;
    emscripten_fetch_t* fetch = fetch_reply(scheme, host, path, port, timeout_ms);
    if (fetch == nullptr) return 0;
    bool written = fetch->numBytes == 0 || file.write(fetch->data, size_t(fetch->numBytes));
    emscripten_fetch_close(fetch);
    if (!written || !file.commit()) {
        set_socket_error_from_system(errno);
        return 0;
    }
    set_socket_error(kNetSuccess);
    return 1;
}

RtString browser_download_to_text(const char* scheme, const RtString& host, const RtString& path,
                                  int32_t port, int32_t max_length, int32_t timeout_ms) {
    emscripten_fetch_t* fetch = fetch_reply(scheme, host, path, port, timeout_ms);
    if (fetch == nullptr) return RtString();
    size_t kept = std::min(size_t(fetch->numBytes), size_t(std::max(max_length, 0)));
    RtString text(std::string(fetch->data, kept));
    emscripten_fetch_close(fetch);
    set_socket_error(kNetSuccess);
    return text;
}

}  // namespace qnb
