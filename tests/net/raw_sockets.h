// The system's own socket calls, for the loopback peers and for tests that reach past the
// runtime to a slot's handle. Winsock's calls are the BSD ones under other names and types; the
// few differences (closesocket, WSAPoll, option types, the signal on a send to a peer that has
// gone, the start-up call) are evened out here so every peer is written once.
#pragma once

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>

namespace qnb_test {

// A system socket, held the way the runtime's socket table holds it; -1 is none.
using RawSocket = std::intptr_t;
constexpr RawSocket kNoRawSocket = -1;
constexpr uint32_t kLoopback = 0x7F000001u;

#ifdef _WIN32
inline SOCKET native(RawSocket handle) { return SOCKET(handle); }
#else
inline int native(RawSocket handle) { return int(handle); }
#endif

// Winsock needs its start-up call before any socket; the peers may run while the runtime's
// networking is stopped, so they start it themselves (Winsock counts the starts).
inline void start_raw_sockets() {
#ifdef _WIN32
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
#endif
}

inline RawSocket raw_open(int type) {
    start_raw_sockets();
#ifdef _WIN32
    SOCKET handle = socket(AF_INET, type, 0);
    return handle == INVALID_SOCKET ? kNoRawSocket : RawSocket(handle);
#else
    return socket(AF_INET, type, 0);
#endif
}

inline void raw_close(RawSocket handle) {
    if (handle == kNoRawSocket) return;
#ifdef _WIN32
    closesocket(native(handle));
#else
    close(native(handle));
#endif
}

// Binds to 127.0.0.1 (or every address when `any_address`) and `port` (0: the system picks).
inline bool raw_bind(RawSocket handle, int port, bool any_address = false) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(any_address ? INADDR_ANY : kLoopback);
    return bind(native(handle), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

// The port the handle is bound to; 0 when it is not.
inline int raw_local_port(RawSocket handle) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    if (getsockname(native(handle), reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
    return ntohs(address.sin_port);
}

inline bool raw_listen(RawSocket handle, int backlog) { return listen(native(handle), backlog) == 0; }

inline RawSocket raw_accept(RawSocket listener) {
#ifdef _WIN32
    SOCKET peer = accept(native(listener), nullptr, nullptr);
    return peer == INVALID_SOCKET ? kNoRawSocket : RawSocket(peer);
#else
    return accept(native(listener), nullptr, nullptr);
#endif
}

// Waits up to `timeout_ms` for room to write (`for_write`) or something to read (or a close);
// true when there is.
inline bool raw_wait(RawSocket handle, bool for_write, int timeout_ms) {
    short events = for_write ? POLLOUT : POLLIN;
#ifdef _WIN32
    WSAPOLLFD entry{native(handle), events, 0};
    return WSAPoll(&entry, 1, timeout_ms) > 0;
#else
    pollfd entry{native(handle), events, 0};
    return poll(&entry, 1, timeout_ms) > 0;
#endif
}

inline bool raw_wait_readable(RawSocket handle, int timeout_ms) { return raw_wait(handle, false, timeout_ms); }

// One send; a peer that has gone is a failed send (-1), never a signal to the process.
inline long raw_send(RawSocket handle, const void* data, size_t size) {
#ifdef _WIN32
    return send(native(handle), static_cast<const char*>(data), int(size), 0);
#else
    return long(send(native(handle), data, size, MSG_NOSIGNAL));
#endif
}

// One receive: the count, 0 when the peer closed, -1 on failure.
inline long raw_receive(RawSocket handle, void* buffer, size_t size) {
#ifdef _WIN32
    return recv(native(handle), static_cast<char*>(buffer), int(size), 0);
#else
    return long(recv(native(handle), buffer, size, 0));
#endif
}

// True when the last failed call of this thread only would have blocked, and may be tried
// again once the socket is ready.
inline bool raw_error_is_retry() {
#ifdef _WIN32
    int error = WSAGetLastError();
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
#else
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
#endif
}

// No other socket may share the handle's port once it is bound. Without address reuse a posix
// socket already keeps its port; a Windows one has to say so, or a sharing socket may take it.
inline void raw_keep_port_to_itself(RawSocket handle) {
#ifdef _WIN32
    int on = 1;
    setsockopt(native(handle), SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
#else
    (void)handle;
#endif
}

// Every write goes out as its own packet, so a reply split into pieces arrives in pieces.
inline void raw_send_at_once(RawSocket handle) {
    int on = 1;
    setsockopt(native(handle), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

// The next close aborts the connection: the peer gets a reset instead of an orderly end.
inline void raw_reset_on_close(RawSocket handle) {
    linger abort_now{};
    abort_now.l_onoff = 1;
    abort_now.l_linger = 0;
    setsockopt(native(handle), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort_now), sizeof abort_now);
}

// Sends and receives return at once instead of waiting; a peer then waits with raw_wait in
// short steps and looks at its stop flag between them. (Timeouts on blocking calls would do
// on Linux, but on Windows a send that times out leaves the connection unusable.)
inline void raw_set_non_blocking(RawSocket handle) {
#ifdef _WIN32
    u_long on = 1;
    ioctlsocket(native(handle), FIONBIO, &on);
#else
    fcntl(native(handle), F_SETFL, fcntl(native(handle), F_GETFL) | O_NONBLOCK);
#endif
}

}  // namespace qnb_test
