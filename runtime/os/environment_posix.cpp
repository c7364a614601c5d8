// The environment through environ, setenv and unsetenv.
#include "runtime/os/environment.h"

#include <cstdlib>

// POSIX defines environ, but no standard header has to declare it.
extern char** environ;

namespace qnb::os {

std::vector<std::string> environment_entries() {
    std::vector<std::string> entries;
    // Each entry is copied, so later setenv or unsetenv calls leave the returned list unchanged; a
    // null environ gives an empty list.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
    return entries;
}

void set_environment_variable(const char* name, const char* value) { ::setenv(name, value, 1); }

void remove_environment_variable(const char* name) { ::unsetenv(name); }

}  // namespace qnb::os
