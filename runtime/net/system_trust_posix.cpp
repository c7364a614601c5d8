// The system's authorities where OpenSSL was told to find them (its default file and folder).
#include "runtime/net/system_trust.h"

#include <openssl/ssl.h>

namespace qnb {

bool load_system_trust(SSL_CTX* context) { return SSL_CTX_set_default_verify_paths(context) == 1; }

}  // namespace qnb
