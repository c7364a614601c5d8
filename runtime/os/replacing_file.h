// The crash-safe replace of a file: the new bytes go to a temporary file beside the target,
// which is flushed to the disk and renamed over the target only when it is complete. A crash
// or a failed write leaves either the old file or the new one, never a mixture. Small writes
// are gathered in a buffer, so a file written piece by piece (a download) costs few calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/os/native_file.h"

namespace qnb::os {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { abandon(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the temporary file beside `target` (same folder, so the rename stays on one file
    // system); false (errno set) when the folder refuses it.
    bool begin(std::string target);
    // Appends bytes to the temporary file; false (errno set) when the disk refuses them.
    bool write(const void* data, size_t size);
    // Writes what is left, flushes the temporary file to the disk and renames it over the
    // target; false (errno set) on failure, with the temporary file removed and the target
    // untouched.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void abandon();

private:
    bool write_buffer();

    std::string target_;
    std::string temp_;
    NativeFile file_;
    std::vector<char> buffer_;
};

// The whole replace in one call: false, with the target untouched, when any step fails.
bool replace_file(const std::string& target, const void* data, size_t size);

}  // namespace qnb::os
