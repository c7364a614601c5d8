// Error numbers of the POSIX socket calls (errno, the resolver's EAI_ codes) as the codes
// programs see, and the system's messages for them. The browser's C library numbers its errors
// its own way, but by the same names, so it shares this table.
#include "runtime/net/socket_codes_posix.h"

#include <netdb.h>  // Required for: EAI_* resolver codes, gai_strerror

#include <cerrno>
#include <cstring>

#include "runtime/net/socket_errors.h"
#include "runtime/net/socket_sys.h"

namespace qnb {

namespace {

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
const char* system_message(int err) {
#ifdef __GLIBC__
    return strerrordesc_np(err);  // untranslated, and safe from any thread
#else
    return std::strerror(err);
#endif
}

}  // namespace

int32_t net_code_from_resolver(int resolver_error) {
    if (resolver_error == EAI_SYSTEM) return net_code_from_system(errno);
    for (const CodePair& pair : kResolverCodes) {
        if (pair.err == resolver_error) return pair.code;
    }
    return kNetNoRecovery;
}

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
    // Anything else keeps the system's number; its message is still found.
    return err;
}

namespace socket_sys {

const char* code_message(int32_t code) {
    if (code == kNetSuccess) return system_message(0);
    // Code 8 is the classic "not enough memory / resources" code.
    if (code == kNetNoFreeSlot) return system_message(ENOMEM);
    if (code >= kNetHostNotFound && code <= kNetNoData) {
        for (const CodePair& pair : kResolverCodes) {
            if (pair.code == code) return ::gai_strerror(pair.err);
        }
        return nullptr;
    }
    if (code > 10000) {
        for (const CodePair& pair : kSystemCodes) {
            if (pair.code == code) return system_message(pair.err);
        }
        return nullptr;
    }
    return code > 0 ? system_message(code) : nullptr;
}

const char* error_description(int err) { return std::strerror(err); }

}  // namespace socket_sys
}  // namespace qnb
