// The refusals before a download's first byte, and its temporary file.
#include "runtime/net/download_target.h"

#include <string>

#include "runtime/files/file_system.h"  // Required for: system_path
#include "runtime/files/memory_file.h"  // Required for: is_memory_file_name
#include "runtime/os/native_paths.h"

namespace qnb {

bool begin_download_target(const RtString& file_name, os::ReplacingFile& file) {
    if (is_memory_file_name(file_name)) return false;
    std::string name = system_path(file_name).str();
    os::PathStatus existing;
    if (os::path_status(name.c_str(), &existing) && existing.is_folder) return false;
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    // The body goes to a temporary file beside the target, which replaces the target only when
    // the download is complete: a failure never leaves half a file where an older one was.
    return file.begin(name, os::Durability::kLeftToTheSystem);
}

}  // namespace qnb
