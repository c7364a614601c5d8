// The certificate authorities this system trusts, loaded into a TLS context. One file per
// system: the posix side reads OpenSSL's default locations, Windows its own ROOT store.
#pragma once

// OpenSSL's context type, declared as OpenSSL does so that the system files can include the
// system's headers first.
struct ssl_ctx_st;
typedef struct ssl_ctx_st SSL_CTX;

namespace qnb {

// Adds the system's trusted authorities to `context`; false when the system's store cannot
// be read or holds none.
bool load_system_trust(SSL_CTX* context);

}  // namespace qnb
