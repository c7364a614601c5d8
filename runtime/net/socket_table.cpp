// Socket slots: allocation, lookup, closing, and the start count around them.
#include "runtime/net/socket_table.h"

#include <arpa/inet.h>   // Required for: ntohl, ntohs
#include <cerrno>
#include <sys/socket.h>  // Required for: setsockopt, shutdown
#include <unistd.h>      // Required for: close

#include "runtime/net/socket_errors.h"

namespace qnb {

namespace {

SocketTable g_table;
int32_t g_start_count = 0;

bool close_handle(SocketSlot& slot) {
    int handle = slot.handle;
    slot.handle = -1;
    // Linger off: close returns at once and the system finishes sending in the background.
    linger off{};
    setsockopt(handle, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    shutdown(handle, SHUT_RDWR);
    if (close(handle) != 0) {
        set_socket_error_from_system(errno);
        return false;
    }
    set_socket_error(kNetSuccess);
    return true;
}

void close_every_slot() {
    for (SocketSlot& slot : g_table.slots) {
        if (slot.handle != -1) close_handle(slot);
    }
}

}  // namespace

SocketTable& socket_table() { return g_table; }

int32_t net_start_count() { return g_start_count; }

int32_t net_startup() {
    if (g_start_count <= 0) {
        g_start_count = 0;
        // Nothing can be open before the first start, but a handle left behind would leak.
        close_every_slot();
        for (SocketSlot& slot : g_table.slots) slot = SocketSlot{};
    }
    ++g_start_count;
    set_socket_error(kNetSuccess);
    return 1;
}

int32_t net_cleanup() {
    --g_start_count;
    if (g_start_count > 0) return g_start_count;
    close_every_slot();
    g_start_count = 0;
    return socket_last_error();
}

void close_all_sockets() {
    close_every_slot();
    g_start_count = 0;
}

int32_t find_free_slot() {
    for (int32_t i = 0; i < kSocketSlotCount; ++i) {
        if (g_table.slots[i].handle == -1) return i;
    }
    set_socket_error(kNetNoFreeSlot);
    return -1;
}

SocketSlot* open_slot(int32_t index) {
    if (index < 0 || index >= kSocketSlotCount || g_table.slots[index].handle == -1) {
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
    if (slot < 0 || slot >= kSocketSlotCount || g_table.slots[slot].handle == -1) return 0;
    return int32_t(ntohl(g_table.slots[slot].address.address_be));
}

int32_t socket_peer_port(int32_t slot) {
    if (slot < 0 || slot >= kSocketSlotCount || g_table.slots[slot].handle == -1) return 0;
    return int32_t(ntohs(g_table.slots[slot].address.port_be));
}

}  // namespace qnb
