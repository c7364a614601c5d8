// A page has no raw TCP or UDP sockets: every socket call fails as on a machine whose network
// is down (10050), and the first attempt says so in the log. Downloads do not come this way:
// they go through the browser's fetch (http_download_emscripten.cpp).
#include "runtime/net/socket_sys.h"

#include <arpa/inet.h>  // Required for: inet_pton (the C library has it; only sockets are missing)

#include <cerrno>

#include "runtime/core/diagnostics.h"

namespace qnb {
namespace socket_sys {

namespace {

bool refuse() {
    static bool logged = false;
    if (!logged) {
        logged = true;
        write_log("Sockets are not available in the browser\n");
    }
    errno = ENETDOWN;
    return false;
}

}  // namespace

bool start() { return refuse(); }

int last_error() { return ENETDOWN; }

SocketHandle open(SocketKind) {
    refuse();
    return kNoSocket;
}

bool close(SocketHandle) { return refuse(); }
bool set_blocking(SocketHandle, bool) { return refuse(); }
bool set_flag(SocketHandle, SocketFlag) { return refuse(); }

int wait(SocketHandle, bool, int) {
    refuse();
    return -1;
}

bool bind(SocketHandle, const SocketAddress&) { return refuse(); }
bool listen(SocketHandle, int) { return refuse(); }
bool local_address(SocketHandle, SocketAddress&) { return refuse(); }

SocketHandle accept(SocketHandle, SocketAddress&) {
    refuse();
    return kNoSocket;
}

bool connect(SocketHandle, const SocketAddress&) { return refuse(); }

int connect_outcome(SocketHandle) { return ENETDOWN; }

int64_t send(SocketHandle, const void*, size_t, const SocketAddress*) {
    refuse();
    return -1;
}

int64_t receive(SocketHandle, void*, size_t, SocketAddress*) {
    refuse();
    return -1;
}

bool resolve_ipv4(const char*, uint32_t&, int32_t& code) {
    refuse();
    code = net_code_from_system(ENETDOWN);
    return false;
}

bool local_ipv4(std::vector<uint32_t>&) { return refuse(); }

bool is_ipv4_text(const char* text) {
    in_addr numeric;
    return ::inet_pton(AF_INET, text, &numeric) == 1;
}

}  // namespace socket_sys
}  // namespace qnb
