// Sending and receiving on open slots, and their blocking mode.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"
#include "runtime/net/socket_table.h"

namespace qnb {

// Sends the whole string on a TCP slot; the count sent (0 for an empty string) or -1.
int32_t socket_send(int32_t slot, const RtString& data);
// One receive of at most `max_bytes`: the count with the bytes in `text`; 0 when the peer
// closed or reset the connection; -1 on error; -2 when nothing is waiting. `text` is empty
// for results <= 0. A UDP slot records the sender as its address.
int32_t socket_receive(int32_t slot, int32_t max_bytes, RtString& text);
// true: blocking, false: non-blocking. A free slot is left alone.
void socket_set_blocking(int32_t slot, bool blocking);

// The send loop under socket_send and udp_send_to: sends every byte, waiting while the system
// buffer is full; to a given target for UDP (nullptr: the connected peer).
int32_t send_all(SocketSlot& slot, const char* data, int64_t size, const SocketAddress* target);

enum class ReceiveMode {
    kSingle,  // one receive call
    kFill,    // until `size` bytes have arrived
};
// The receive primitive. Single: the count (0 closed or reset, -2 would block, -1 error).
// Fill: `size` when complete, 0 when the peer closed or reset, -2 when nothing at all had
// arrived, -1 on error.
int32_t socket_receive_raw(int32_t slot, char* buffer, int32_t size, ReceiveMode mode);

}  // namespace qnb
