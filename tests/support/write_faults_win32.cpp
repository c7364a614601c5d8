// Windows has no per-process limit on file sizes, and a folder's read-only attribute does not
// stop files being made in it (only access lists do, which Wine does not enforce): neither
// fault can be made, and the tests that need them skip.
#include "support/write_faults.h"

namespace qnb::test {

FullDisk::FullDisk(uint64_t) {}
FullDisk::~FullDisk() = default;

ReadOnlyFolder::ReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {}
ReadOnlyFolder::~ReadOnlyFolder() = default;

bool ReadOnlyFolder::refuses_new_files() const { return false; }

}  // namespace qnb::test
