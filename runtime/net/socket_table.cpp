// Socket slots: allocation, lookup, closing, and the start count around them.
#include "runtime/net/socket_table.h"

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_sys.h"

namespace qnb {

namespace {

SocketTable g_table;
// Every start and cleanup adjusts this count. It can briefly drop below zero when net_cleanup is
// called with nothing outstanding, but that path resets it to 0.
int32_t g_start_count = 0;

// The slot is marked free before the system close, so it is released even when the close fails.
// The runtime's socket error is set to success or to the close's failure either way.
bool close_handle(SocketSlot& slot) {
    SocketHandle handle = slot.handle;
    slot.handle = kNoSocket;
    if (!socket_sys::close(handle)) {
        set_socket_error_from_system(socket_sys::last_error());
        return false;
    }
    set_socket_error(kNetSuccess);
    return true;
}

void close_every_slot() {
    for (SocketSlot& slot : g_table.slots) {
        if (slot.handle != kNoSocket) close_handle(slot);
    }
}

}  // namespace

SocketTable& socket_table() { return g_table; }

int32_t net_start_count() { return g_start_count; }

int32_t net_startup() {
    if (!socket_sys::start()) {
        set_socket_error_from_system(socket_sys::last_error());
        return 0;
    }
    // Only a call with no outstanding starts resets the table; later calls just add to the count.
    if (g_start_count <= 0) {
        g_start_count = 0;
        // Nothing can be open before the first start, but a handle left behind would leak.
        close_every_slot();
        // Resetting whole slots also clears each stored address and UDP mark, not just the handle.
        for (SocketSlot& slot : g_table.slots) slot = SocketSlot{};
    }
    ++g_start_count;
    set_socket_error(kNetSuccess);
    return 1;
}

int32_t net_cleanup() {
    // The count drops before the check. After two startups, the first cleanup returns 1 and the
    // second closes everything.
    --g_start_count;
    if (g_start_count > 0) return g_start_count;
    close_every_slot();
    g_start_count = 0;
    // After close_every_slot this reflects the last close that ran, or the earlier error when no
    // slot was open.
    return socket_last_error();
}

void close_all_sockets() {
    close_every_slot();
    g_start_count = 0;
}

// A linear scan, so the lowest free index always wins.
int32_t find_free_slot() {
    for (int32_t i = 0; i < kSocketSlotCount; ++i) {
        if (g_table.slots[i].handle == kNoSocket) return i;
    }
    set_socket_error(kNetNoFreeSlot);
    return -1;
}

SocketSlot* open_slot(int32_t index) {
    if (index < 0 || index >= kSocketSlotCount || g_table.slots[index].handle == kNoSocket) {
        set_socket_error(kNetNotSocket);
        return nullptr;
    }
    return &g_table.slots[index];
}

bool socket_close(int32_t slot) {
    SocketSlot* record = open_slot(slot);
    if (record == nullptr) return false;
    return close_handle(*record);
}

int32_t socket_peer_ip(int32_t slot) {
    // Unlike open_slot, a bad index sets no socket error. For a listener the stored address is the
    // bound local one rather than a peer.
    if (slot < 0 || slot >= kSocketSlotCount || g_table.slots[slot].handle == kNoSocket) return 0;
    return int32_t(socket_sys::network_order32(g_table.slots[slot].address.address_be));
}

int32_t socket_peer_port(int32_t slot) {
    if (slot < 0 || slot >= kSocketSlotCount || g_table.slots[slot].handle == kNoSocket) return 0;
    return int32_t(socket_sys::network_order16(g_table.slots[slot].address.port_be));
}

}  // namespace qnb
