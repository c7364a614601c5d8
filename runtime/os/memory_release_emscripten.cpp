// A WebAssembly memory never shrinks: freed blocks stay with the allocator whatever is set, so
// there is nothing to set.
#include "runtime/os/memory_release.h"

namespace qnb::os {

void release_large_blocks_when_freed() {}

}  // namespace qnb::os
