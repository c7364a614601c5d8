// Setting and removing environment variables in tests, the same call on every system (the
// platform layer's, which also reaches the C library's getenv).
#pragma once

#include "runtime/os/environment.h"

namespace qnb::test {

inline void set_env(const char* name, const char* value) { qnb::os::set_environment_variable(name, value); }
inline void unset_env(const char* name) { qnb::os::remove_environment_variable(name); }

}  // namespace qnb::test
