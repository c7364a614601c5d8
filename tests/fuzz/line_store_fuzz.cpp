// Line files: every slot of a line store loaded from a memory file is read, some rewritten.
#include <cstdlib>
#include <vector>

#include "runtime/files/line_store.h"
#include "runtime/files/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One spare byte keeps the block's address valid for empty inputs.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.reserve(size + 1);
    qnb::RtString name = qnb::memory_file_name(bytes.data(), size);
    qnb::line_read("", 0);  // forgets the previous input, so this one is loaded afresh
    for (int32_t n = -1; n <= qnb::kLineStoreLines; ++n) {
        qnb::RtString line = qnb::line_read(name, n);
        if (line.length() > 1023) std::abort();
        qnb::line_read_number(name, n);
    }
    qnb::line_write(name, 255, qnb::RtString(std::string_view(reinterpret_cast<const char*>(data), size)));
    if (qnb::line_read(name, 255).length() > 1023) std::abort();
    return 0;
}
