// TCP sockets over the system socket calls.
#include "runtime/net/tcp_sockets.h"

#include <arpa/inet.h>   // Required for: htons
#include <cerrno>
#include <netinet/in.h>  // Required for: sockaddr_in, IPPROTO_TCP
#include <sys/socket.h>  // Required for: socket, bind, listen, accept4, connect
#include <unistd.h>      // Required for: close

#include "runtime/net/host_resolution.h"
#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_table.h"

namespace qnb {

namespace {

constexpr int kListenBacklog = 10;
constexpr int32_t kLongestConnectWait = 30000;

// Closes a handle that never made it into a slot, keeping the error that caused it.
void discard_handle(int handle) {
    int32_t error = socket_last_error();
    close(handle);
    set_socket_error(error);
}

// Closes a slot after a failure, keeping the error that caused it.
void discard_slot(int32_t slot, int32_t error) {
    socket_close(slot);
    set_socket_error(error);
}

}  // namespace

int32_t effective_connect_timeout(int32_t timeout_ms) {
    return (timeout_ms >= 1 && timeout_ms <= kLongestConnectWait) ? timeout_ms : kLongestConnectWait;
}

int32_t tcp_open_listener(int32_t port) {
    if (!ready_to_open(port)) return -1;
    int32_t index = -1;
    int handle = -1;
    if (!open_slot_socket(SOCK_STREAM, IPPROTO_TCP, index, handle)) return -1;
    int on = 1;
    SocketAddress local = make_ipv4_address(0, uint16_t(port));
    sockaddr_in system_address;
    to_system_address(local, system_address);
    if (setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(handle, reinterpret_cast<sockaddr*>(&system_address), sizeof system_address) != 0 ||
        listen(handle, kListenBacklog) != 0) {
        set_socket_error_from_system(errno);
        discard_handle(handle);
        return -1;
    }
    if (!set_handle_blocking(handle, false)) {
        discard_handle(handle);
        return -1;
    }
    // Keep the address actually bound, so a listener on port 0 can tell which port it got.
    socklen_t bound_size = sizeof system_address;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&system_address), &bound_size) == 0) {
        local = from_system_address(system_address);
    }
    SocketSlot& slot = socket_table().slots[index];
    slot.handle = handle;
    slot.address = local;
    slot.is_udp = 0;
    set_socket_error(kNetSuccess);
    return index;
}

int32_t tcp_accept_peer(int32_t listener, int32_t& peer_ip) {
    SocketSlot* listening = open_slot(listener);
    if (listening == nullptr) return -1;
    if (listening->is_udp) {
        set_socket_error(kNetSuccess);
        return -1;
    }
    sockaddr_in peer{};
    socklen_t peer_size = sizeof peer;
    int handle = accept4(listening->handle, reinterpret_cast<sockaddr*>(&peer), &peer_size,
                         SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (handle < 0) {
        set_socket_error_from_system(errno);
        return -1;
    }
    int32_t index = find_free_slot();
    if (index < 0) {
        discard_handle(handle);
        return -1;
    }
    SocketSlot& slot = socket_table().slots[index];
    slot = *listening;
    slot.handle = handle;
    slot.address = from_system_address(peer);
    peer_ip = socket_peer_ip(index);
    set_socket_error(kNetSuccess);
    return index;
}

int32_t tcp_accept_peer(int32_t listener) {
    int32_t peer_ip = 0;
    return tcp_accept_peer(listener, peer_ip);
}

int32_t tcp_connect_to(const RtString& host, int32_t port, int32_t timeout_ms) {
    if (!ready_to_open(port)) return -1;
    uint32_t ip = 0;
    // A name that does not resolve fails here instead of connecting to 255.255.255.255.
    if (!resolve_host_ipv4(host.view(), ip)) return -1;
    if (ip == 0 && port == 0) {
        set_socket_error(kNetAddressNotAvailable);
        return -1;
    }
    int32_t index = -1;
    int handle = -1;
    if (!open_slot_socket(SOCK_STREAM, IPPROTO_TCP, index, handle)) return -1;
    SocketSlot& slot = socket_table().slots[index];
    slot.handle = handle;
    slot.address = make_ipv4_address(ip, uint16_t(port));
    slot.is_udp = 0;
    if (!set_handle_blocking(handle, false)) {
        discard_slot(index, socket_last_error());
        return -1;
    }
    sockaddr_in target;
    to_system_address(slot.address, target);
    if (connect(handle, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        int err = errno;
        if (err != EINPROGRESS && err != EAGAIN && err != EINTR) {
            discard_slot(index, net_code_from_system(err));
            return -1;
        }
        int ready = wait_for_handle(handle, true, effective_connect_timeout(timeout_ms));
        if (ready == 0) {
            discard_slot(index, kNetInProgress);
            return -1;
        }
        if (ready < 0) {
            discard_slot(index, net_code_from_system(errno));
            return -1;
        }
        // Writable also means "finished with an error" (a refused connect): ask which.
        int outcome = 0;
        socklen_t outcome_size = sizeof outcome;
        if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &outcome, &outcome_size) != 0) outcome = errno;
        if (outcome != 0) {
            discard_slot(index, net_code_from_system(outcome));
            return -1;
        }
    }
    set_handle_blocking(handle, true);
    set_handle_blocking(handle, false);
    set_socket_error(kNetSuccess);
    return index;
}

}  // namespace qnb
