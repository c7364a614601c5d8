// Settings files: the INI store parses a memory file, answers lookups and takes updates (memory
// files are never written back).
#include <vector>

#include "runtime/files/ini_store.h"
#include "runtime/files/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One spare byte keeps the block's address valid for empty inputs.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.reserve(size + 1);
    qnb::ini_open("");
    qnb::ini_open(qnb::memory_file_name(bytes.data(), size));
    qnb::ini_get("", "key", "none");
    qnb::ini_get("section", "name", "none");
    qnb::ini_put("section", "name", "value");
    qnb::ini_put("section", "name", "");
    qnb::ini_get("Section", "Name", "none");
    qnb::ini_open("");
    return 0;
}
