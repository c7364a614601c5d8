// The socket calls over Winsock: its error numbers are already the codes programs see, so the
// work here is making Winsock behave as the posix side does where the two differ (a pending
// connect, unbound UDP receives, truncated datagrams, ICMP echoes on UDP, address reuse, the
// any address as a destination).
#include "runtime/net/socket_sys.h"

// winsock2.h must come before windows.h, which would otherwise pull in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>  // Required for: GetAddrInfoW, inet_pton
#include <iphlpapi.h>  // Required for: GetAdaptersAddresses
#include <mswsock.h>   // Required for: SIO_UDP_CONNRESET
#include <windows.h>

#include <climits>
#include <cstring>
#include <mutex>
#include <string>

#include "runtime/net/socket_errors.h"

namespace qnb {

static_assert(AF_INET == kIpv4Family);
static_assert(sizeof(SOCKET) == sizeof(SocketHandle));
static_assert(SocketHandle(INVALID_SOCKET) == kNoSocket);

namespace {

SOCKET sock(SocketHandle handle) { return SOCKET(handle); }

// Calls that take an int length get at most this much per call; the callers loop for the rest.
int clamp_length(size_t size) { return size > size_t(INT_MAX) ? INT_MAX : int(size); }

// Winsock must be started once per process before any other call. Name resolution works
// without net_startup on the posix side, so it starts Winsock too. It is never
// stopped: the system releases it with the process, and stopping it under a resolution that
// runs without a start count would break that resolution.
int g_start_error = 0;

bool winsock_started() {
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data;
        g_start_error = ::WSAStartup(MAKEWORD(2, 2), &data);
    });
    if (g_start_error != 0) ::WSASetLastError(g_start_error);
    return g_start_error == 0;
}

std::string utf8_from_wide(const wchar_t* text, int length) {
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

// The system's message for one of its error numbers, in UTF-8 without the trailing line end;
// empty when the system has none.
std::string system_message(DWORD err) {
    wchar_t* buffer = nullptr;
    DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        err, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string message;
    if (length > 0 && buffer != nullptr) {
        while (length > 0 && (buffer[length - 1] == L'\r' || buffer[length - 1] == L'\n' || buffer[length - 1] == L' ')) {
            --length;
        }
        message = utf8_from_wide(buffer, int(length));
    }
    if (buffer != nullptr) ::LocalFree(buffer);
    return message;
}

// Messages are handed out as C strings that live until this thread's next message.
const char* kept_message(std::string message) {
    thread_local std::string kept;
    kept = std::move(message);
    return kept.empty() ? nullptr : kept.c_str();
}

struct CodeText {
    int32_t code;
    const char* text;
};

// The socket and resolver codes the posix side has a message for, with its texts. A code
// missing here has no message on either system; a code this system has no message for
// (some Windows builds lack several) gets the posix side's text.
constexpr CodeText kCodeTexts[] = {
    {10004, "Interrupted system call"},
    {10009, "Bad file descriptor"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open files"},
    {10035, "Resource temporarily unavailable"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too long"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Protocol not available"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported by protocol"},
    {10048, "Address already in use"},
    {10049, "Cannot assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Network dropped connection on reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Transport endpoint is already connected"},
    {10057, "Transport endpoint is not connected"},
    {10058, "Cannot send after transport endpoint shutdown"},
    {10059, "Too many references: cannot splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too long"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {11001, "Name or service not known"},
    {11002, "Temporary failure in name resolution"},
    {11003, "Non-recoverable failure in name resolution"},
    {11004, "No address associated with hostname"},
};

const char* posix_text(int32_t code) {
    for (const CodeText& entry : kCodeTexts) {
        if (entry.code == code) return entry.text;
    }
    return nullptr;
}

sockaddr_in to_system_address(const SocketAddress& from) {
    sockaddr_in to;
    std::memset(&to, 0, sizeof to);
    to.sin_family = from.family;
    to.sin_port = from.port_be;
    to.sin_addr.s_addr = from.address_be;
    return to;
}

// A destination of 0.0.0.0 means this machine on the posix side; Winsock refuses it with
// 10049, so it is sent to loopback instead.
sockaddr_in to_system_destination(const SocketAddress& from) {
    sockaddr_in to = to_system_address(from);
    if (to.sin_addr.s_addr == INADDR_ANY) to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return to;
}

SocketAddress from_system_address(const sockaddr_in& from) {
    SocketAddress to;
    to.family = uint16_t(from.sin_family);
    to.port_be = from.sin_port;
    to.address_be = from.sin_addr.s_addr;
    return to;
}

bool is_udp(SocketHandle handle) {
    int type = 0;
    int size = sizeof type;
    return ::getsockopt(sock(handle), SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) == 0 &&
           type == SOCK_DGRAM;
}

bool is_bound(SocketHandle handle) {
    sockaddr_in address{};
    int size = sizeof address;
    return ::getsockname(sock(handle), reinterpret_cast<sockaddr*>(&address), &size) == 0;
}

// Resolver results as the posix side reports them: the four resolver codes as they are,
// socket-layer codes as they are, anything else a failure that retrying will not mend.
int32_t net_code_from_resolver(int resolver_error) {
    if (resolver_error >= kNetHostNotFound && resolver_error <= kNetNoData) return resolver_error;
    if (resolver_error > 10000 && resolver_error < 11000) return resolver_error;
    if (resolver_error == WSA_NOT_ENOUGH_MEMORY) return net_code_from_system(resolver_error);
    return kNetNoRecovery;
}

std::wstring wide_from_utf8(const char* text) {
    int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring out(size_t(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out.data(), size);
    out.resize(size_t(size - 1));
    return out;
}

}  // namespace

int32_t net_code_from_system(int err) {
    if (err == 0) return kNetSuccess;
    // Out of memory is "no buffer space" on the posix side too.
    if (err == WSA_NOT_ENOUGH_MEMORY) return 10055;
    // Winsock's numbers are the program's codes; anything else keeps its number, whose
    // message is still found.
    return err;
}

namespace socket_sys {

bool start() { return winsock_started(); }

int last_error() { return ::WSAGetLastError(); }

const char* code_message(int32_t code) {
    if (code < 0) return nullptr;
    if (code > 10000) {
        const char* fallback = posix_text(code);
        if (fallback == nullptr) return nullptr;
        const char* own = kept_message(system_message(DWORD(code)));
        return own != nullptr ? own : fallback;
    }
    return kept_message(system_message(DWORD(code)));
}

const char* error_description(int err) {
    const char* message = kept_message(system_message(DWORD(err)));
    return message != nullptr ? message : "unknown error";
}

SocketHandle open(SocketKind kind) {
    if (!winsock_started()) return kNoSocket;
    // No inheritance: the close-on-exec of the posix side, so a started program does not keep
    // our sockets open.
    const int type = kind == SocketKind::kTcp ? SOCK_STREAM : SOCK_DGRAM;
    const int protocol = kind == SocketKind::kTcp ? IPPROTO_TCP : IPPROTO_UDP;
    SOCKET handle = ::WSASocketW(AF_INET, type, protocol, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (handle == INVALID_SOCKET && ::WSAGetLastError() == WSAEINVAL) {
        // Systems older than the flag refuse it: the same, in two steps.
        handle = ::WSASocketW(AF_INET, type, protocol, nullptr, 0, 0);
        if (handle != INVALID_SOCKET) ::SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
    }
    if (handle == INVALID_SOCKET) return kNoSocket;
    if (kind == SocketKind::kUdp) {
        // Winsock reports an ICMP "port unreachable" for an earlier datagram as a reset on the
        // next receive; an unconnected posix UDP socket never does. Turned off to match.
        BOOL report = FALSE;
        DWORD returned = 0;
        ::WSAIoctl(handle, SIO_UDP_CONNRESET, &report, sizeof report, nullptr, 0, &returned, nullptr, nullptr);
    }
    return SocketHandle(handle);
}

bool close(SocketHandle handle) {
    linger off{};
    ::setsockopt(sock(handle), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&off), sizeof off);
    ::shutdown(sock(handle), SD_BOTH);
    return ::closesocket(sock(handle)) == 0;
}

bool set_blocking(SocketHandle handle, bool blocking) {
    u_long non_blocking = blocking ? 0 : 1;
    return ::ioctlsocket(sock(handle), FIONBIO, &non_blocking) == 0;
}

bool set_flag(SocketHandle handle, SocketFlag flag) {
    BOOL on = TRUE;
    if (flag == SocketFlag::kReuseAddress) {
        // On a TCP socket Winsock's address reuse would let a second listener take a port that
        // is in use, where the posix side refuses it with 10048; its default already allows a
        // new listener beside old connections, which is all reuse is asked for there.
        if (!is_udp(handle)) return true;
        return ::setsockopt(sock(handle), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) == 0;
    }
    return ::setsockopt(sock(handle), SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) == 0;
}

int wait(SocketHandle handle, bool for_write, int timeout_ms) {
    // select rather than WSAPoll: WSAPoll on many Windows versions never reports a connect
    // that failed, which would turn a refused connect (10061) into a timeout. Winsock's
    // fd_set holds handles, not numbers below a limit, and Winsock waits are not interrupted.
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(sock(handle), &ready);
    // A failed connect shows in the exception set only.
    if (for_write) FD_SET(sock(handle), &failed);
    timeval limit{};
    if (timeout_ms >= 0) {
        limit.tv_sec = timeout_ms / 1000;
        limit.tv_usec = (timeout_ms % 1000) * 1000;
    }
    int count = ::select(0, for_write ? nullptr : &ready, for_write ? &ready : nullptr, for_write ? &failed : nullptr,
                         timeout_ms >= 0 ? &limit : nullptr);
    return count == SOCKET_ERROR ? -1 : count;
}

bool bind(SocketHandle handle, const SocketAddress& local) {
    sockaddr_in address = to_system_address(local);
    if (::bind(sock(handle), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
    // A sharing bind onto a port another socket keeps to itself is refused as "access
    // denied"; the posix side calls the same clash "address in use", which programs see here too.
    if (::WSAGetLastError() == WSAEACCES) ::WSASetLastError(WSAEADDRINUSE);
    return false;
}

bool listen(SocketHandle handle, int backlog) { return ::listen(sock(handle), backlog) == 0; }

bool local_address(SocketHandle handle, SocketAddress& local) {
    sockaddr_in address{};
    int size = sizeof address;
    if (::getsockname(sock(handle), reinterpret_cast<sockaddr*>(&address), &size) != 0) return false;
    local = from_system_address(address);
    return true;
}

SocketHandle accept(SocketHandle listener, SocketAddress& peer) {
    sockaddr_in address{};
    int size = sizeof address;
    SOCKET handle = ::accept(sock(listener), reinterpret_cast<sockaddr*>(&address), &size);
    if (handle == INVALID_SOCKET) return kNoSocket;
    // The posix side's accept4 flags: non-blocking and not inherited by started programs.
    u_long non_blocking = 1;
    if (::ioctlsocket(handle, FIONBIO, &non_blocking) != 0) {
        int err = ::WSAGetLastError();
        ::closesocket(handle);
        ::WSASetLastError(err);
        return kNoSocket;
    }
    ::SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
    peer = from_system_address(address);
    return SocketHandle(handle);
}

bool connect(SocketHandle handle, const SocketAddress& target) {
    sockaddr_in address = to_system_destination(target);
    if (::connect(sock(handle), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return true;
    // A non-blocking connect under way is "would block" in Winsock and "in progress" on the
    // posix side; programs see the posix side's code.
    if (::WSAGetLastError() == WSAEWOULDBLOCK) ::WSASetLastError(WSAEINPROGRESS);
    return false;
}

int connect_outcome(SocketHandle handle) {
    int outcome = 0;
    int size = sizeof outcome;
    if (::getsockopt(sock(handle), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&outcome), &size) != 0) {
        outcome = ::WSAGetLastError();
    }
    return outcome;
}

// Winsock has no SIGPIPE: a send to a peer that has gone is an error result already, which the
// posix side needs MSG_NOSIGNAL for.
int64_t send(SocketHandle handle, const void* data, size_t size, const SocketAddress* target) {
    const char* bytes = static_cast<const char*>(data);
    if (target != nullptr) {
        sockaddr_in address = to_system_destination(*target);
        return ::sendto(sock(handle), bytes, clamp_length(size), 0, reinterpret_cast<const sockaddr*>(&address),
                        sizeof address);
    }
    int sent = ::send(sock(handle), bytes, clamp_length(size), 0);
    // Winsock says "aborted" for some sends to a peer that has gone, where the posix side
    // always says "reset".
    if (sent == SOCKET_ERROR && ::WSAGetLastError() == WSAECONNABORTED) ::WSASetLastError(WSAECONNRESET);
    return sent;
}

int64_t receive(SocketHandle handle, void* buffer, size_t size, SocketAddress* sender) {
    char* bytes = static_cast<char*>(buffer);
    int room = clamp_length(size);
    if (sender == nullptr) return ::recv(sock(handle), bytes, room, 0);
    sockaddr_in address{};
    int address_size = sizeof address;
    int got = ::recvfrom(sock(handle), bytes, room, 0, reinterpret_cast<sockaddr*>(&address), &address_size);
    if (got == SOCKET_ERROR) {
        int err = ::WSAGetLastError();
        if (err == WSAEMSGSIZE) {
            // A datagram larger than the buffer: the posix side returns the part that fitted
            // and drops the rest, and so does Winsock, only with an error.
            got = room;
        } else if (err == WSAEINVAL && !is_bound(handle)) {
            // An endpoint that has not sent yet has no port; the posix side simply has
            // nothing for it yet.
            ::WSASetLastError(WSAEWOULDBLOCK);
            return -1;
        } else {
            return -1;
        }
    }
    *sender = from_system_address(address);
    return got;
}

bool resolve_ipv4(const char* name, uint32_t& ip_host_order, int32_t& code) {
    if (!winsock_started()) {
        code = net_code_from_system(::WSAGetLastError());
        return false;
    }
    // Winsock takes an empty name as this machine, where the posix resolver finds nothing.
    std::wstring wide = wide_from_utf8(name);
    if (wide.empty()) {
        code = kNetHostNotFound;
        return false;
    }
    ADDRINFOW hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    ADDRINFOW* found = nullptr;
    int status = ::GetAddrInfoW(wide.c_str(), nullptr, &hints, &found);
    if (status != 0 || found == nullptr) {
        code = status != 0 ? net_code_from_resolver(status) : kNetNoData;
        if (found != nullptr) ::FreeAddrInfoW(found);
        return false;
    }
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ip_host_order = ntohl(address->sin_addr.s_addr);
    ::FreeAddrInfoW(found);
    return true;
}

bool local_ipv4(std::vector<uint32_t>& addresses) {
    const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    ULONG size = 16 * 1024;
    std::string buffer;
    ULONG status = ERROR_BUFFER_OVERFLOW;
    // The list can grow between the call that sizes it and the one that fills it.
    for (int attempt = 0; attempt < 4 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
        buffer.assign(size, '\0');
        status = ::GetAdaptersAddresses(AF_INET, flags, nullptr,
                                        reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    }
    // No adapters at all is an empty list, as on the posix side.
    if (status == ERROR_NO_DATA) return true;
    if (status != NO_ERROR) {
        ::WSASetLastError(status == ERROR_NOT_ENOUGH_MEMORY || status == ERROR_BUFFER_OVERFLOW ? WSAENOBUFS
                                                                                                : int(status));
        return false;
    }
    for (auto* adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter != nullptr;
         adapter = adapter->Next) {
        if (adapter->OperStatus != IfOperStatusUp) continue;
        for (const IP_ADAPTER_UNICAST_ADDRESS* entry = adapter->FirstUnicastAddress; entry != nullptr;
             entry = entry->Next) {
            const sockaddr* address = entry->Address.lpSockaddr;
            if (address == nullptr || address->sa_family != AF_INET) continue;
            addresses.push_back(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
        }
    }
    return true;
}

bool is_ipv4_text(const char* text) {
    if (!winsock_started()) return false;
    in_addr numeric;
    return ::inet_pton(AF_INET, text, &numeric) == 1;
}

}  // namespace socket_sys
}  // namespace qnb
