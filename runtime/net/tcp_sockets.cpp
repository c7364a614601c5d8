// TCP sockets over the system socket calls.
#include "runtime/net/tcp_sockets.h"

#include "runtime/net/host_resolution.h"
#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"

namespace qnb {

namespace {

// How many pending connections the system may queue for each listener before accept takes them.
constexpr int kListenBacklog = 10;
constexpr int32_t kLongestConnectWait = 30000;

// Closes a handle that never made it into a slot, keeping the error that caused it.
void discard_handle(SocketHandle handle) {
    // The error is read before the close, so whatever the close leaves behind cannot replace the
    // cause.
    int32_t error = socket_last_error();
    socket_sys::close(handle);
    set_socket_error(error);
}

// Closes a slot after a failure, keeping the error that caused it.
void discard_slot(int32_t slot, int32_t error) {
    socket_close(slot);
    set_socket_error(error);
}

}  // namespace

// Anything outside 1..30000 gets the full 30 seconds: 500 stays 500, while 0, -1 and 45000 all
// become 30000.
int32_t effective_connect_timeout(int32_t timeout_ms) {
    return (timeout_ms >= 1 && timeout_ms <= kLongestConnectWait) ? timeout_ms : kLongestConnectWait;
}

int32_t tcp_open_listener(int32_t port) {
    if (!ready_to_open(port)) return -1;
    int32_t index = -1;
    SocketHandle handle = kNoSocket;
    // The slot is only reserved here: its handle stays kNoSocket until the end. That is why
    // failures below use discard_handle rather than discard_slot.
    if (!open_slot_socket(SocketKind::kTcp, index, handle)) return -1;
    // Address 0 binds every local interface.
    SocketAddress local = make_ipv4_address(0, uint16_t(port));
    // The calls short-circuit in order, so the error taken is that of the first call that failed.
    if (!socket_sys::set_flag(handle, SocketFlag::kReuseAddress) || !socket_sys::bind(handle, local) ||
        !socket_sys::listen(handle, kListenBacklog)) {
        set_socket_error_from_last_call();
        discard_handle(handle);
        return -1;
    }
    if (!set_handle_blocking(handle, false)) {
        discard_handle(handle);
        return -1;
    }
    // Keep the address actually bound, so a listener on port 0 can tell which port it got.
    socket_sys::local_address(handle, local);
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
    // A UDP slot yields -1 with the error set to success rather than a failure code.
    if (listening->is_udp) {
        set_socket_error(kNetSuccess);
        return -1;
    }
    SocketAddress peer;
    SocketHandle handle = socket_sys::accept(listening->handle, peer);
    if (handle == kNoSocket) {
        set_socket_error_from_last_call();
        return -1;
    }
    int32_t index = find_free_slot();
    // With no free slot the accepted connection is closed, keeping the no-free-slot error.
    if (index < 0) {
        discard_handle(handle);
        return -1;
    }
    SocketSlot& slot = socket_table().slots[index];
    // The listener's slot is copied for its remaining fields, then the handle and address are
    // replaced with the peer's.
    slot = *listening;
    slot.handle = handle;
    slot.address = peer;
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
    // An address of 0 alone is sent to loopback by the system layer; only 0 together with port 0
    // is refused.
    if (ip == 0 && port == 0) {
        set_socket_error(kNetAddressNotAvailable);
        return -1;
    }
    int32_t index = -1;
    SocketHandle handle = kNoSocket;
    if (!open_slot_socket(SocketKind::kTcp, index, handle)) return -1;
    // Unlike the listener, the slot is filled before connecting, so each failure frees it through
    // discard_slot.
    SocketSlot& slot = socket_table().slots[index];
    slot.handle = handle;
    slot.address = make_ipv4_address(ip, uint16_t(port));
    slot.is_udp = 0;
    if (!set_handle_blocking(handle, false)) {
        discard_slot(index, socket_last_error());
        return -1;
    }
    if (!socket_sys::connect(handle, slot.address)) {
        int32_t code = net_code_from_system(socket_sys::last_error());
        // These three codes mean the connect is still under way, so the code waits for the socket
        // to become writable.
        if (code != kNetInProgress && code != kNetWouldBlock && code != kNetInterrupted) {
            discard_slot(index, code);
            return -1;
        }
        int ready = socket_sys::wait(handle, true, effective_connect_timeout(timeout_ms));
        // A wait that runs out reports "in progress" rather than a timeout code.
        if (ready == 0) {
            discard_slot(index, kNetInProgress);
            return -1;
        }
        if (ready < 0) {
            discard_slot(index, net_code_from_system(socket_sys::last_error()));
            return -1;
        }
        // Writable also means "finished with an error" (a refused connect): ask which.
        int outcome = socket_sys::connect_outcome(handle);
        if (outcome != 0) {
            discard_slot(index, net_code_from_system(outcome));
            return -1;
        }
    }
    // Both results are ignored, so a failure here cannot fail a connect that succeeded; the socket
    // ends up non-blocking.
    set_handle_blocking(handle, true);
    set_handle_blocking(handle, false);
    set_socket_error(kNetSuccess);
    return index;
}

}  // namespace qnb
