// Dynamic libraries through dlopen, dlsym and dlclose.
#include "runtime/os/dynamic_library.h"

#include <dlfcn.h>

namespace qnb::os {

bool can_load_libraries() { return true; }

// RTLD_NOW resolves every undefined symbol while loading, so a library with a missing dependency
// fails here and not at a later call.
Library open_library(const char* name) { return ::dlopen(name, RTLD_NOW); }

// RTLD_NOLOAD gives a handle only for a library already in the process and counts a reference,
// which close_library must balance.
Library loaded_library(const char* name) { return ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD); }

void* library_symbol(Library library, const char* name) { return ::dlsym(library, name); }

void close_library(Library library) {
    if (library != nullptr) ::dlclose(library);
}

}  // namespace qnb::os
