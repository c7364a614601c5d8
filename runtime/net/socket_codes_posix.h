// The program-visible code for a resolver (getaddrinfo) error: 11001 host not found, ...
// Shared by the systems whose sockets are POSIX's. Internal to the networking subsystem.
#pragma once

#include <cstdint>

namespace qnb {

int32_t net_code_from_resolver(int resolver_error);

}  // namespace qnb
