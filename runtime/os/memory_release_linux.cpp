// glibc's allocator: by default it raises its threshold for mapping blocks of their own to the
// largest block freed so far, and keeps up to twice that free at the heap's top. After a few
// pictures of 4 MB that is 8 MB of idle heap; fixed thresholds put it back to the system.
#include "runtime/os/memory_release.h"

#include <malloc.h>  // Required for: mallopt

namespace qnb::os {

void release_large_blocks_when_freed() {
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
}

}  // namespace qnb::os
