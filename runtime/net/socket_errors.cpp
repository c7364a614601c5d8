// Translation between system error numbers and the socket codes programs see, and the
// message text for a code.
#include "runtime/net/socket_errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <netdb.h>  // Required for: EAI_* resolver codes, gai_strerror

namespace qnb {

namespace {

int32_t g_last_socket_error = 0;

struct CodePair {
    int32_t code;
    int err;
};

// Codes 10000 + n follow the old BSD numbering that the Windows socket layer kept.
constexpr CodePair kSystemCodes[] = {
    {10004, EINTR},        {10009, EBADF},         {10013, EACCES},
    {10014, EFAULT},       {10022, EINVAL},        {10024, EMFILE},
    {10035, EWOULDBLOCK},  {10036, EINPROGRESS},   {10037, EALREADY},
    {10038, ENOTSOCK},     {10039, EDESTADDRREQ},  {10040, EMSGSIZE},
    {10041, EPROTOTYPE},   {10042, ENOPROTOOPT},   {10043, EPROTONOSUPPORT},
    {10044, ESOCKTNOSUPPORT}, {10045, EOPNOTSUPP}, {10046, EPFNOSUPPORT},
    {10047, EAFNOSUPPORT}, {10048, EADDRINUSE},    {10049, EADDRNOTAVAIL},
    {10050, ENETDOWN},     {10051, ENETUNREACH},   {10052, ENETRESET},
    {10053, ECONNABORTED}, {10054, ECONNRESET},    {10055, ENOBUFS},
    {10056, EISCONN},      {10057, ENOTCONN},      {10058, ESHUTDOWN},
    {10059, ETOOMANYREFS}, {10060, ETIMEDOUT},     {10061, ECONNREFUSED},
    {10062, ELOOP},        {10063, ENAMETOOLONG},  {10064, EHOSTDOWN},
    {10065, EHOSTUNREACH},
};

constexpr CodePair kResolverCodes[] = {
    {kNetHostNotFound, EAI_NONAME},
    {kNetTryAgain, EAI_AGAIN},
    {kNetNoRecovery, EAI_FAIL},
    {kNetNoData, EAI_NODATA},
    {kNetNoData, EAI_ADDRFAMILY},
};

// The system's message for an error number, or nullptr when it has none.
const char* system_message(int err) { return strerrordesc_np(err); }

}  // namespace

int32_t socket_last_error() { return g_last_socket_error; }

void set_socket_error(int32_t code) { g_last_socket_error = code; }

int32_t net_code_from_system(int err) {
    if (err == 0) return kNetSuccess;
    if (err == EAGAIN) return kNetWouldBlock;
    // A send to a peer that has gone away: the connection was reset as far as the program is
    // concerned.
    if (err == EPIPE) return kNetConnectionReset;
    for (const CodePair& pair : kSystemCodes) {
        if (pair.err == err) return pair.code;
    }
    if (err == ENOMEM) return 10055;  // out of buffer space
    // Anything else keeps the system's number; net_error_text still finds its message.
    return err;
}

void set_socket_error_from_system(int err) { g_last_socket_error = net_code_from_system(err); }

int32_t net_code_from_resolver(int resolver_error) {
    if (resolver_error == EAI_SYSTEM) return net_code_from_system(errno);
    for (const CodePair& pair : kResolverCodes) {
        if (pair.err == resolver_error) return pair.code;
    }
    return kNetNoRecovery;
}

RtString net_error_text() {
    int32_t code = g_last_socket_error;
    const char* message = nullptr;
    if (code == kNetSuccess) {
        message = system_message(0);
    } else if (code == kNetNoFreeSlot) {
        // Code 8 is the classic "not enough memory / resources" code.
        message = system_message(ENOMEM);
    } else if (code >= kNetHostNotFound && code <= kNetNoData) {
        for (const CodePair& pair : kResolverCodes) {
            if (pair.code == code) {
                message = gai_strerror(pair.err);
                break;
            }
        }
    } else if (code > 10000) {
        for (const CodePair& pair : kSystemCodes) {
            if (pair.code == code) {
                message = system_message(pair.err);
                break;
            }
        }
    } else if (code > 0) {
        message = system_message(code);
    }
    if (message == nullptr || message[0] == 0) return RtString();
    char text[560];
    std::snprintf(text, sizeof text, "%d %.511s", int(code), message);
    return RtString(text);
}

}  // namespace qnb
