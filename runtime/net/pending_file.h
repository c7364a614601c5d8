// The target file of a download. The body goes to a temporary file beside the target, which
// replaces the target only when the download is complete (the platform's crash-safe replace),
// so a failure never leaves half a file where an older one was. Internal to the networking
// subsystem.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/os/replacing_file.h"

namespace qnb {

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Makes the temporary file beside `final_name`; false when the folder refuses it.
    bool create(std::string final_name);
    // Buffers or writes body bytes; false (errno set) when the disk refuses them.
    bool write(const char* data, size_t size);
    // Writes what is left and puts the file in the target's place; false (errno set) on failure,
    // with the temporary file removed and the target untouched.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void abandon();

private:
    bool flush();

    os::ReplacingFile file_;
    std::vector<char> buffer_;
};

}  // namespace qnb
