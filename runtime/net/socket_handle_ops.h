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

}  // namespace qnb
