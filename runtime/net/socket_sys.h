// The system's sockets, behind the few calls the networking subsystem makes: handles, the
// blocking switch, readiness waits, connecting and listening, sending and receiving, closing,
// the error of the last call and name resolution. One file per system implements it
// (socket_sys_posix.cpp, socket_sys_win32.cpp); everything else in net/ speaks only through it. Internal to the
// networking subsystem.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnb {

// A system socket; kNoSocket is none.
using SocketHandle = std::intptr_t;
inline constexpr SocketHandle kNoSocket = -1;

// The IPv4 address family's number, the same on every system.
inline constexpr uint16_t kIpv4Family = 2;

// An IPv4 socket address laid out as the system's 16-byte one: family 2, port and address in
// network byte order, eight zero bytes.
struct SocketAddress {
    uint16_t family = 0;
    uint16_t port_be = 0;
    uint32_t address_be = 0;
    uint8_t zero[8] = {};
};
static_assert(sizeof(SocketAddress) == 16);

enum class SocketKind { kTcp, kUdp };
enum class SocketFlag { kReuseAddress, kBroadcast };

// The program-visible code for a system error number (10035 would block, 10054 reset, ...).
int32_t net_code_from_system(int err);

namespace socket_sys {

// Between host and network byte order (the same swap both ways).
constexpr uint16_t network_order16(uint16_t value) {
    return std::endian::native == std::endian::big ? value : uint16_t(value >> 8 | value << 8);
}
constexpr uint32_t network_order32(uint32_t value) {
    if (std::endian::native == std::endian::big) return value;
    return value >> 24 | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | value << 24;
}

// Readies the system's sockets for this process; safe to call from any thread, any number of
// times. False with the error to ask when the system has no sockets to offer.
bool start();

// The system's error number for the last failed call of this thread. Numbers are the
// system's own; net_code_from_system turns them into the codes programs see.
int last_error();
// The system's message for a program-visible code; nullptr when it has none.
const char* code_message(int32_t code);
// The system's description of one of its error numbers.
const char* error_description(int err);

// A new close-on-exec IPv4 socket; kNoSocket on failure.
SocketHandle open(SocketKind kind);
// Linger off (close returns at once, the system finishes sending), shutdown both ways, close.
bool close(SocketHandle handle);
bool set_blocking(SocketHandle handle, bool blocking);
bool set_flag(SocketHandle handle, SocketFlag flag);
// Waits up to `timeout_ms` for the handle to become readable (`for_write` false) or writable.
// Returns >0 when ready, 0 on timeout, <0 on error. Interrupted waits resume with the time left.
int wait(SocketHandle handle, bool for_write, int timeout_ms);

bool bind(SocketHandle handle, const SocketAddress& local);
bool listen(SocketHandle handle, int backlog);
// The address the handle is bound to.
bool local_address(SocketHandle handle, SocketAddress& local);
// A waiting connection as a new non-blocking, close-on-exec handle; kNoSocket when none.
SocketHandle accept(SocketHandle listener, SocketAddress& peer);
// Starts (or on a blocking handle, makes) the connection; false with the error to ask.
bool connect(SocketHandle handle, const SocketAddress& target);
// The outcome of a connect that became writable: 0, or the system error number it failed with.
int connect_outcome(SocketHandle handle);

// One send, to `target` when given (UDP) or to the connected peer; a peer that has gone is an
// error result, never a signal to the process. The count sent, or -1.
int64_t send(SocketHandle handle, const void* data, size_t size, const SocketAddress* target);
// One receive; the sender is stored when `sender` is given (UDP). The count (0: the peer
// closed), or -1.
int64_t receive(SocketHandle handle, void* buffer, size_t size, SocketAddress* sender);

// The first IPv4 address of a name, in host order. On failure the program-visible code
// (11001 host not found, ...) is in `code`.
bool resolve_ipv4(const char* name, uint32_t& ip_host_order, int32_t& code);
// The IPv4 addresses of this machine's interfaces that are up, in host order; false with the
// error to ask when the system cannot list them.
bool local_ipv4(std::vector<uint32_t>& addresses);
// True when the text is a dotted IPv4 address ("1.2.3.4"), not a name.
bool is_ipv4_text(const char* text);

}  // namespace socket_sys
}  // namespace qnb
