// An OpenSSL BIO over a non-blocking socket handle. OpenSSL's own socket BIO writes with
// write(2), which raises SIGPIPE and ends the program when the peer has gone; this one sends
// through the socket calls that never signal, and keeps what the socket last reported so a TLS failure can say whether
// the connection closed, was reset or simply had nothing to read. Internal to the networking
// subsystem.
#pragma once

#include <openssl/bio.h>

#include "runtime/net/socket_sys.h"

namespace qnb {

struct SocketBioState {
    SocketHandle handle = kNoSocket;
    int last_error = 0;   // the system's error number of the last failed call other than would-block
    bool at_end = false;  // the peer closed its side
};

// A BIO reading and writing `state->handle`; `state` must outlive it. nullptr when OpenSSL is
// out of memory.
BIO* new_socket_bio(SocketBioState* state);

}  // namespace qnb
