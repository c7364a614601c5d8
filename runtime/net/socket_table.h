// The process-wide socket table: 1024 slots whose index is the socket number a program sees,
// the count of outstanding net_startup calls, and the slot bookkeeping every socket command
// shares. The system handle never leaves this subsystem.
#pragma once

#include <cstdint>

#include "runtime/net/socket_sys.h"

namespace qnb {

struct SocketSlot {
    SocketHandle handle = kNoSocket;  // kNoSocket: free
    SocketAddress address;
    uint8_t is_udp = 0;
};

constexpr int32_t kSocketSlotCount = 1024;

struct SocketTable {
    SocketSlot slots[kSocketSlotCount];
};

SocketTable& socket_table();
// Outstanding net_startup calls.
int32_t net_start_count();

// First call clears the table; every call counts. 1 on success; 0 with the socket error set,
// and nothing counted, when the system has no sockets.
int32_t net_startup();
// Undoes one net_startup. While calls remain outstanding returns their count; the last one
// closes every open slot and returns the last socket error.
int32_t net_cleanup();
// The runtime's shutdown: closes every open slot whatever the start count, and resets it.
void close_all_sockets();

// Lowest free slot index, or -1 with the last error set to 8.
int32_t find_free_slot();
// The slot at `index` when it holds an open socket, else nullptr with the last error set to
// "not a socket".
SocketSlot* open_slot(int32_t index);
// Closes the slot's socket (linger off, shutdown both ways, close) and frees the slot.
// Returns whether the close succeeded; out-of-range and free slots give false.
bool socket_close(int32_t slot);

// The slot's stored address in host order (first octet in the top byte) and its port; 0 for
// a free slot.
int32_t socket_peer_ip(int32_t slot);
int32_t socket_peer_port(int32_t slot);

}  // namespace qnb
