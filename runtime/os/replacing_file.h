// The crash-safe replace of a file: the new bytes go to a temporary file beside the target,
// which is renamed over the target only when it is complete (and, when asked, flushed to the
// disk first). A failed write leaves the old file; a crash leaves the old file or the new
// one, never a mixture. Small writes are gathered in a buffer, so a file written piece by
// piece (a download) costs few calls.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/os/native_file.h"

namespace qnb::os {

enum class Durability {
    // The commit waits until the new bytes are on the disk: a power cut right after it cannot
    // leave an empty file (settings, small and precious).
    kFlushedToDisk,
    // The system writes the bytes out when it will: large files (downloads, pictures), whose
    // writing a flush would slow down. (Either way the commit hands the file to
    // keep_written_files, persistent_storage.h.)
    kLeftToTheSystem,
};

class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile() { abandon(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Makes the temporary file beside `target` (same folder, so the rename stays on one file
    // system); false (errno set) when the folder refuses it.
    bool begin(std::string target, Durability durability);
    // Appends bytes to the temporary file; false (errno set) when the disk refuses them.
    bool write(const void* data, size_t size);
    // Writes what is left, flushes the temporary file to the disk if asked, and renames it over
    // the target; false (errno set) on failure, with the temporary file removed and the target
    // untouched.
    bool commit();
    // Removes the temporary file; the target stays as it was.
    void abandon();

private:
    bool write_buffer();

    std::string target_;
    std::string temp_;
    Durability durability_ = Durability::kFlushedToDisk;
    NativeFile file_;
    std::vector<char> buffer_;
};

// The whole replace in one call: false, with the target untouched, when any step fails.
bool replace_file(const std::string& target, const void* data, size_t size, Durability durability);

}  // namespace qnb::os
