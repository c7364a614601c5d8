// TCP listeners, accepted peers and outgoing connections. Every socket is non-blocking once
// created; the result is a slot number or -1 with the last socket error set.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Listens on 0.0.0.0:port (address reuse on, backlog 10). Port 0 takes any free port, which
// socket_peer_port then reports.
int32_t tcp_open_listener(int32_t port);
// Takes one waiting peer from a listener; -1 when nobody waits (last error 10035). The peer's
// address (host order) goes to `peer_ip`.
int32_t tcp_accept_peer(int32_t listener, int32_t& peer_ip);
int32_t tcp_accept_peer(int32_t listener);
// Connects to host:port, waiting at most `timeout_ms` (1..30000, anything else means 30000);
// a connect that does not finish in time gives -1 with last error 10036.
int32_t tcp_connect_to(const RtString& host, int32_t port, int32_t timeout_ms);

// The wait a connect timeout value stands for.
int32_t effective_connect_timeout(int32_t timeout_ms);

}  // namespace qnb
