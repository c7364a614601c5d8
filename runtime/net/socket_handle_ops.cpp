// Blocking mode, addresses and slot sockets over the system's socket calls.
#include "runtime/net/socket_handle_ops.h"

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_table.h"

namespace qnb {

// Converts socket_sys::last_error() to the program-visible code and records it. Call it right
// after the failing system call, because any later call may overwrite the system error number
// first.
void set_socket_error_from_last_call() { set_socket_error_from_system(socket_sys::last_error()); }

// On success the recorded last error is left as it was. Only a refusal from the system records a
// new code.
bool set_handle_blocking(SocketHandle handle, bool blocking) {
    if (socket_sys::set_blocking(handle, blocking)) return true;
    set_socket_error_from_last_call();
    return false;
}

// The port and address are swapped into network order here, so callers pass plain host-order
// numbers. For example, port 80 (0x0050) is stored as 0x5000 on a little-endian machine.
SocketAddress make_ipv4_address(uint32_t ip_host_order, uint16_t port) {
    SocketAddress address;
    address.family = kIpv4Family;
    address.port_be = socket_sys::network_order16(port);
    address.address_be = socket_sys::network_order32(ip_host_order);
    return address;
}

bool valid_port(int32_t port) { return port >= 0 && port <= 65535; }

// The start-up check comes first, so a bad port given before net_startup reports 10093, not 10022.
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

// `handle` is written only after a free slot was found.
bool open_slot_socket(SocketKind kind, int32_t& index, SocketHandle& handle) {
    index = find_free_slot();
    if (index < 0) return false;
    handle = socket_sys::open(kind);
    if (handle == kNoSocket) {
        set_socket_error_from_last_call();
        return false;
    }
    return true;
}

}  // namespace qnb
