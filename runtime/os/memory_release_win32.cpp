// The Windows heap already hands blocks this large to the system on their own and gives them
// back when they are freed: nothing to set.
#include "runtime/os/memory_release.h"

namespace qnb::os {

void release_large_blocks_when_freed() {}

}  // namespace qnb::os
