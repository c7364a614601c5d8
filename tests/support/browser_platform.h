// Whether the tests run on the browser's platform layer (under node there): it has no sockets,
// child programs, loadable libraries or sound output, so tests of those skip there and say why.
#pragma once

#include <cstring>

#include "runtime/files/platform_queries.h"

namespace qnb::test {

inline bool on_browser_platform() { return std::strcmp(qnb::system_platform_name(), "WEB") == 0; }

}  // namespace qnb::test
