// Small operations on system socket handles shared by the socket commands: blocking mode,
// waiting for readiness, and address conversion. Internal to the networking subsystem.
#pragma once

#include <cstdint>

#include "runtime/net/socket_table.h"

struct sockaddr_in;

namespace qnb {

// Switches the handle's blocking mode; false (with the last error set) on failure.
bool set_handle_blocking(int handle, bool blocking);
// Waits up to `timeout_ms` for the handle to become readable (`for_write` false) or writable.
// Returns >0 when ready, 0 on timeout, <0 on error. Interrupted waits resume with the time left.
int wait_for_handle(int handle, bool for_write, int timeout_ms);

void to_system_address(const SocketAddress& from, sockaddr_in& to);
SocketAddress from_system_address(const sockaddr_in& from);
// Family 2 with the address (host order) and port.
SocketAddress make_ipv4_address(uint32_t ip_host_order, uint16_t port);

// Ports are 16-bit; anything else is refused rather than silently wrapped.
bool valid_port(int32_t port);

// The checks every opening command makes first: the socket layer is started (10093 otherwise)
// and the port is a 16-bit one (10022 otherwise).
bool ready_to_open(int32_t port);
// Takes a free slot and makes a close-on-exec system socket for it. False, with the socket
// error set, when the table is full or the system refuses.
bool open_slot_socket(int type, int protocol, int32_t& index, int& handle);

}  // namespace qnb
