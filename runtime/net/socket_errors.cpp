// The last socket error and its message text; the system's numbers are translated by the
// system's socket file (socket_sys.h).
#include "runtime/net/socket_errors.h"

#include <cstdio>

#include "runtime/net/socket_sys.h"

namespace qnb {

namespace {

int32_t g_last_socket_error = 0;

}  // namespace

int32_t socket_last_error() { return g_last_socket_error; }

void set_socket_error(int32_t code) { g_last_socket_error = code; }

void set_socket_error_from_system(int err) { g_last_socket_error = net_code_from_system(err); }

RtString net_error_text() {
    int32_t code = g_last_socket_error;
    const char* message = socket_sys::code_message(code);
    if (message == nullptr || message[0] == 0) return RtString();
    char text[560];
    std::snprintf(text, sizeof text, "%d %.511s", int(code), message);
    return RtString(text);
}

}  // namespace qnb
