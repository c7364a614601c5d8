// Where a download may write: the checks every download makes before any traffic, the same for
// the socket downloads and the browser's. Internal to the networking subsystem.
#pragma once

#include "runtime/core/rt_string.h"
#include "runtime/os/replacing_file.h"

namespace qnb {

// Begins the temporary file that replaces `file_name` once the body is complete. False, with
// nothing written, for a name no download writes to: a memory file (read-only), a folder, an
// empty name or one with a NUL in it.
bool begin_download_target(const RtString& file_name, os::ReplacingFile& file);

}  // namespace qnb
