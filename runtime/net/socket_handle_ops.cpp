// Blocking mode, readiness waits and address conversion for system socket handles.
#include "runtime/net/socket_handle_ops.h"

#include <arpa/inet.h>   // Required for: htonl, htons
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>       // Required for: fcntl, O_NONBLOCK
#include <netinet/in.h>  // Required for: sockaddr_in
#include <poll.h>        // Required for: poll (select cannot watch handles above 1023)
#include <sys/socket.h>  // Required for: socket

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_table.h"

namespace qnb {

bool set_handle_blocking(int handle, bool blocking) {
    int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) {
        set_socket_error_from_system(errno);
        return false;
    }
    int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (wanted != flags && fcntl(handle, F_SETFL, wanted) != 0) {
        set_socket_error_from_system(errno);
        return false;
    }
    return true;
}

int wait_for_handle(int handle, bool for_write, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    pollfd entry{};
    entry.fd = handle;
    entry.events = for_write ? POLLOUT : POLLIN;
    int left = timeout_ms;
    for (;;) {
        int ready = poll(&entry, 1, left);
        if (ready >= 0 || errno != EINTR) return ready;
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        left = remaining.count() > 0 ? int(remaining.count()) : 0;
    }
}

void to_system_address(const SocketAddress& from, sockaddr_in& to) {
    std::memset(&to, 0, sizeof to);
    to.sin_family = from.family;
    to.sin_port = from.port_be;
    to.sin_addr.s_addr = from.address_be;
}

SocketAddress from_system_address(const sockaddr_in& from) {
    SocketAddress to;
    to.family = uint16_t(from.sin_family);
    to.port_be = from.sin_port;
    to.address_be = from.sin_addr.s_addr;
    return to;
}

SocketAddress make_ipv4_address(uint32_t ip_host_order, uint16_t port) {
    SocketAddress address;
    address.family = AF_INET;
    address.port_be = htons(port);
    address.address_be = htonl(ip_host_order);
    return address;
}

bool valid_port(int32_t port) { return port >= 0 && port <= 65535; }

bool ready_to_open(int32_t port) {
    if (net_start_count() <= 0) {
        set_socket_error(kNetNotInitialised);
        return false;
    }
    if (!valid_port(port)) {
        set_socket_error(kNetInvalidArgument);
        return false;
    }
    return true;
}

bool open_slot_socket(int type, int protocol, int32_t& index, int& handle) {
    index = find_free_slot();
    if (index < 0) return false;
    handle = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (handle < 0) {
        set_socket_error_from_system(errno);
        return false;
    }
    return true;
}

}  // namespace qnb
