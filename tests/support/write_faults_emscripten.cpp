// The browser's file system has neither fault: Emscripten keeps no limit on a file's size, and
// under node the files are the machine's own, written as the superuser a test usually runs as
// there, whom a folder's mode does not stop. Both stay inactive and their tests skip.
#include "support/write_faults.h"

namespace qnb::test {

FullDisk::FullDisk(uint64_t) {}

FullDisk::~FullDisk() = default;

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {}

ReadOnlyFolder::~ReadOnlyFolder() = default;

bool ReadOnlyFolder::refuses_new_files() const { return false; }

}  // namespace qnb::test
