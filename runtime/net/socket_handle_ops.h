// Small operations on system socket handles shared by the socket commands: blocking mode,
// addresses and opening a slot's socket. Internal to the networking subsystem.
#pragma once

#include <cstdint>

#include "runtime/net/socket_sys.h"
#include "runtime/net/socket_table.h"

namespace qnb {

// Switches the handle's blocking mode; false (with the last error set) on failure.
bool set_handle_blocking(SocketHandle handle, bool blocking);

// Family 2 with the address (host order) and port.
SocketAddress make_ipv4_address(uint32_t ip_host_order, uint16_t port);

// Ports are 16-bit; anything else is refused rather than silently wrapped.
bool valid_port(int32_t port);

// The checks every opening command makes first: the socket layer is started (10093 otherwise)
// and the port is a 16-bit one (10022 otherwise).
bool ready_to_open(int32_t port);
// Takes a free slot and makes a close-on-exec system socket for it. False, with the socket
// error set, when the table is full or the system refuses.
bool open_slot_socket(SocketKind kind, int32_t& index, SocketHandle& handle);
// Records the code of the system call that just failed as the last socket error.
void set_socket_error_from_last_call();

}  // namespace qnb
