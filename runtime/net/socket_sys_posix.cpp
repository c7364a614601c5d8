// The socket calls over POSIX sockets: poll, getaddrinfo and getifaddrs.
#include "runtime/net/socket_sys.h"

#include <arpa/inet.h>   // Required for: inet_pton
#include <fcntl.h>       // Required for: fcntl, O_NONBLOCK
#include <ifaddrs.h>     // Required for: getifaddrs (the machine's interface addresses)
#include <net/if.h>      // Required for: IFF_UP
#include <netdb.h>       // Required for: getaddrinfo, EAI_* resolver codes, gai_strerror
#include <netinet/in.h>  // Required for: sockaddr_in, IPPROTO_TCP, IPPROTO_UDP
#include <poll.h>        // Required for: poll (select cannot watch handles above 1023)
#include <sys/socket.h>
#include <unistd.h>      // Required for: close

#include <cerrno>
#include <chrono>
#include <cstring>

#include "runtime/net/socket_codes_posix.h"
#include "runtime/net/socket_errors.h"

namespace qnb {

// `SocketAddress::family` is copied unchanged into sin_family, so the portable constant must equal
// this system's AF_INET.
static_assert(AF_INET == kIpv4Family);

namespace {

// The memset clears sin_zero and any padding. Port and address are already in network order and
// are copied without a swap.
void to_system_address(const SocketAddress& from, sockaddr_in& to) {
    std::memset(&to, 0, sizeof to);
    to.sin_family = from.family;
    to.sin_port = from.port_be;
    to.sin_addr.s_addr = from.address_be;
}

// sin_zero is not copied; the result's `zero` bytes keep their default of zero.
SocketAddress from_system_address(const sockaddr_in& from) {
    SocketAddress to;
    to.family = uint16_t(from.sin_family);
    to.port_be = from.sin_port;
    to.address_be = from.sin_addr.s_addr;
    return to;
}

// Handles are file descriptors widened to intptr_t; kNoSocket (-1) narrows back to -1.
int fd(SocketHandle handle) { return int(handle); }

}  // namespace

namespace socket_sys {

// Sockets need no start-up here.
bool start() { return true; }

// errno is per thread, which gives the per-thread meaning that socket_sys.h promises.
int last_error() { return errno; }

// Close-on-exec is set in the same call that makes the socket, so no moment exists in which the
// descriptor could be inherited by a child process.
SocketHandle open(SocketKind kind) {
    int handle = kind == SocketKind::kTcp ? ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP)
                                          : ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    return handle < 0 ? kNoSocket : SocketHandle(handle);
}

// A zeroed linger struct turns lingering off. The results of setsockopt and shutdown are ignored;
// only the outcome of close is reported.
bool close(SocketHandle handle) {
    linger off{};
    ::setsockopt(fd(handle), SOL_SOCKET, SO_LINGER, &off, sizeof off);
    ::shutdown(fd(handle), SHUT_RDWR);
    return ::close(fd(handle)) == 0;
}

// F_SETFL is skipped when the flag already has the wanted value. Re-applying an unchanged mode is
// then only one fcntl call.
bool set_blocking(SocketHandle handle, bool blocking) {
    int flags = ::fcntl(fd(handle), F_GETFL, 0);
    if (flags < 0) return false;
    int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return wanted == flags || ::fcntl(fd(handle), F_SETFL, wanted) == 0;
}

// Any flag other than kReuseAddress is treated as the broadcast flag.
bool set_flag(SocketHandle handle, SocketFlag flag) {
    int on = 1;
    if (flag == SocketFlag::kReuseAddress) return ::setsockopt(fd(handle), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
    if (::setsockopt(fd(handle), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0) return true;
    // Some systems want the flag as a single byte.
    char byte_on = 1;
    return ::setsockopt(fd(handle), SOL_SOCKET, SO_BROADCAST, &byte_on, sizeof byte_on) == 0;
}

// The deadline is fixed once, so interruptions do not stretch the wait. For example, with timeout
// 100 and a signal at 60 ms, the next poll gets about 40 ms. Once the deadline has passed, `left`
// becomes 0 and poll only checks readiness.
int wait(SocketHandle handle, bool for_write, int timeout_ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    pollfd entry{};
    entry.fd = fd(handle);
    entry.events = for_write ? POLLOUT : POLLIN;
    int left = timeout_ms;
    for (;;) {
        int ready = ::poll(&entry, 1, left);
        if (ready >= 0 || errno != EINTR) return ready;
        auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        left = remaining.count() > 0 ? int(remaining.count()) : 0;
    }
}

bool bind(SocketHandle handle, const SocketAddress& local) {
    sockaddr_in address;
    to_system_address(local, address);
    return ::bind(fd(handle), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

bool listen(SocketHandle handle, int backlog) { return ::listen(fd(handle), backlog) == 0; }

// `size` goes in as the buffer size and comes back as the size actually written.
bool local_address(SocketHandle handle, SocketAddress& local) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd(handle), reinterpret_cast<sockaddr*>(&address), &size) != 0) return false;
    local = from_system_address(address);
    return true;
}

// Non-blocking mode and close-on-exec are set on the new handle at accept time, whatever the
// listener's own mode.
SocketHandle accept(SocketHandle listener, SocketAddress& peer) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    int handle = ::accept4(fd(listener), reinterpret_cast<sockaddr*>(&address), &size, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (handle < 0) return kNoSocket;
    peer = from_system_address(address);
    return SocketHandle(handle);
}

// On a non-blocking handle this returns false with errno EINPROGRESS. The caller then waits for
// the handle to become writable and asks connect_outcome.
bool connect(SocketHandle handle, const SocketAddress& target) {
    sockaddr_in address;
    to_system_address(target, address);
    return ::connect(fd(handle), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// SO_ERROR yields the connect's pending error and clears it. When getsockopt itself fails, its own
// errno is returned instead.
int connect_outcome(SocketHandle handle) {
    int outcome = 0;
    socklen_t size = sizeof outcome;
    if (::getsockopt(fd(handle), SOL_SOCKET, SO_ERROR, &outcome, &size) != 0) outcome = errno;
    return outcome;
}

int64_t send(SocketHandle handle, const void* data, size_t size, const SocketAddress* target) {
    // MSG_NOSIGNAL: a peer that has gone away is an error result, not a process signal.
    if (target == nullptr) return ::send(fd(handle), data, size, MSG_NOSIGNAL);
    sockaddr_in address;
    to_system_address(*target, address);
    return ::sendto(fd(handle), data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// The sender is stored only when a datagram was received; on failure `*sender` is left untouched.
int64_t receive(SocketHandle handle, void* buffer, size_t size, SocketAddress* sender) {
    if (sender == nullptr) return ::recv(fd(handle), buffer, size, 0);
    sockaddr_in address{};
    socklen_t address_size = sizeof address;
    ssize_t got = ::recvfrom(fd(handle), buffer, size, 0, reinterpret_cast<sockaddr*>(&address), &address_size);
    if (got >= 0) *sender = from_system_address(address);
    return got;
}

// The SOCK_STREAM hint keeps getaddrinfo from listing each address once per socket type; only the
// first entry is used. A success with an empty list gives 11004.
bool resolve_ipv4(const char* name, uint32_t& ip_host_order, int32_t& code) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int status = ::getaddrinfo(name, nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        code = status != 0 ? net_code_from_resolver(status) : kNetNoData;
        if (found != nullptr) ::freeaddrinfo(found);
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ip_host_order = ntohl(address->sin_addr.s_addr);
    ::freeaddrinfo(found);
    return true;
}

// Addresses are appended; the vector is not cleared first. Interfaces with no address, or that are
// down, are skipped. When getifaddrs fails, errno is left for last_error.
bool local_ipv4(std::vector<uint32_t>& addresses) {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return false;
    for (ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0) continue;
        addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr));
    }
    ::freeifaddrs(interfaces);
    return true;
}

// inet_pton for AF_INET accepts only the full four-part dotted-decimal form, so "1.2.3" counts as
// a name.
bool is_ipv4_text(const char* text) {
    in_addr numeric;
    return ::inet_pton(AF_INET, text, &numeric) == 1;
}

}  // namespace socket_sys
}  // namespace qnb
