// Memory files: a block of memory read as a read-only file through a name of the form
// "mem://" + address + "." + size, both in lower-case hex padded with spaces to at least
// eight characters. Readers take the address up to the "." and the size after it, so 64-bit
// addresses fit while names of 32-bit values read exactly as before.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// The name under which the `size` bytes at `data` can be opened like a file. The block must
// stay alive (and unchanged) while the name is in use.
RtString memory_file_name(const void* data, size_t size);
// True when the name starts with "mem://".
bool is_memory_file_name(const RtString& name);
bool is_memory_file_name(const char* name);
// Reads address and size back out of a memory-file name; false for anything malformed
// (no ".", no digits, a null address).
bool parse_memory_file_name(const RtString& name, const uint8_t** data, size_t* size);

}  // namespace qnb
