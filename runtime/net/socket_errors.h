// Socket error codes as programs see them. The codes keep the numbering of the classic
// Windows socket layer (10035 would block, 10036 in progress or timed out, 10054 reset), so a
// program that compares codes behaves the same on every system; the system's own error
// numbers are translated by the system's socket file (socket_sys.h) and nowhere else.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

enum NetErrorCode : int32_t {
    kNetSuccess = 0,
    kNetInterrupted = 10004,       // a call a signal interrupted: tried again
    kNetNoFreeSlot = 8,            // the socket table is full
    kNetInvalidArgument = 10022,   // bad slot size, port out of range
    kNetWouldBlock = 10035,
    kNetInProgress = 10036,        // also: a connect that did not finish within its timeout
    kNetNotSocket = 10038,         // the slot number names no open socket
    kNetAddressNotAvailable = 10049,
    kNetConnectionReset = 10054,
    kNetTimedOut = 10060,
    kNetConnectionRefused = 10061,  // also: a TLS handshake or certificate check that failed
    kNetNotInitialised = 10093,    // a socket opened before net_startup
    kNetHostNotFound = 11001,
    kNetTryAgain = 11002,
    kNetNoRecovery = 11003,
    kNetNoData = 11004,
};

// The code of the last socket operation (0 after a success).
int32_t socket_last_error();
void set_socket_error(int32_t code);
// Records the code that stands for the system error number `err` (errno).
void set_socket_error_from_system(int err);

// "%d %s": the last socket error and the system's message for it; empty text when the system
// has no message for that code.
RtString net_error_text();

}  // namespace qnb
