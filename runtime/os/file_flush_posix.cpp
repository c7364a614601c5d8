// NativeFile::flush_to_disk on a POSIX system: the descriptor's fsync. (A file of its own so that
// the browser, which compiles the other POSIX file calls, can stand in for this one.)
#include <unistd.h>

#include "runtime/os/native_file.h"

namespace qnb::os {

bool NativeFile::flush_to_disk() { return handle_ != kClosed && ::fsync(int(handle_)) == 0; }

}  // namespace qnb::os
