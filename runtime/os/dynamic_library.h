// Dynamic libraries: loading one, finding a function or variable in it, and letting it go.
#pragma once

namespace qnb::os {

// An opaque loaded library; nullptr is none.
using Library = void*;
// False where the system cannot load libraries at all (the browser): every load gives nullptr.
bool can_load_libraries();

// Loads the library (the system's search rules apply to a bare name), binding every symbol
// now; nullptr when it cannot be loaded.
Library open_library(const char* name);
// The library when something already loaded it, without loading it; nullptr otherwise.
// Close it like an opened one.
Library loaded_library(const char* name);
// The address of the symbol, or nullptr.
void* library_symbol(Library library, const char* name);
void close_library(Library library);

}  // namespace qnb::os
