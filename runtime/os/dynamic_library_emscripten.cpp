// The page's program is one WebAssembly module, linked whole: there are no libraries to load.
#include "runtime/os/dynamic_library.h"

namespace qnb::os {

bool can_load_libraries() { return false; }

Library open_library(const char*) { return nullptr; }

Library loaded_library(const char*) { return nullptr; }

void* library_symbol(Library, const char*) { return nullptr; }

void close_library(Library) {}

}  // namespace qnb::os
