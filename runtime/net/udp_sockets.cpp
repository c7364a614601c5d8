// UDP endpoints over the system socket calls.
#include "runtime/net/udp_sockets.h"

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_handle_ops.h"
#include "runtime/net/socket_io.h"
#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"

namespace qnb {

// Returns the new slot index, or -1 with the socket error set.
int32_t udp_open_port(int32_t port) {
    if (!ready_to_open(port)) return -1;
    int32_t index = -1;
    SocketHandle handle = kNoSocket;
    if (!open_slot_socket(SocketKind::kUdp, index, handle)) return -1;
    SocketSlot& slot = socket_table().slots[index];
    slot.handle = handle;
    slot.address = make_ipv4_address(0, uint16_t(port));
    slot.is_udp = 1;
    socket_sys::set_flag(handle, SocketFlag::kReuseAddress);
    // With port 0, bind is skipped and the system picks a port at the first send.
    if (port != 0) {
        if (!socket_sys::bind(handle, slot.address)) {
            // The code is read before socket_close, which could change the last system error, and
            // is set after it.
            int32_t error = net_code_from_system(socket_sys::last_error());
            socket_close(index);
            set_socket_error(error);
            return -1;
        }
    }
    socket_sys::set_flag(handle, SocketFlag::kBroadcast);
    set_handle_blocking(handle, false);
    set_socket_error(kNetSuccess);
    return index;
}

int32_t udp_send_to(int32_t slot, const RtString& data, int32_t ip, int32_t port) {
    SocketSlot* record = open_slot(slot);
    if (record == nullptr) return -1;
    if (ip == 0 && port == 0) {
        set_socket_error(kNetAddressNotAvailable);
        return -1;
    }
    if (!valid_port(port)) {
        set_socket_error(kNetInvalidArgument);
        return -1;
    }
    SocketAddress target = make_ipv4_address(uint32_t(ip), uint16_t(port));
    // The target uses the endpoint's own address family.
    target.family = record->address.family;
    return send_all(*record, data.c_str(), int64_t(data.length()), &target);
}

}  // namespace qnb
