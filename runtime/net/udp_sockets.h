// UDP endpoints with broadcast enabled.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// An endpoint bound to 0.0.0.0:port; port 0 leaves it unbound until its first send.
int32_t udp_open_port(int32_t port);
// Sends `data` as one datagram to ip (host order):port; the count sent or -1.
int32_t udp_send_to(int32_t slot, const RtString& data, int32_t ip, int32_t port);

}  // namespace qnb
