// read_line on a memory file: reading to the end gives the same lines as the shared line
// splitter, each at most 1023 bytes, and never reads past the end.
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/files/file_channels.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/text_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One spare byte keeps the block's address valid for empty inputs.
    std::vector<uint8_t> bytes(data, data + size);
    bytes.reserve(size + 1);
    if (qnb::open_file(0, qnb::memory_file_name(bytes.data(), size), 1) != 1) std::abort();
    std::vector<std::string> lines;
    while (qnb::end_of_file(0) == 0) {
        qnb::RtString line = qnb::read_line(0);
        if (line.length() > uint32_t(qnb::kMaxLineBytes)) std::abort();
        lines.push_back(line.str());
    }
    qnb::close_file(0);
    if (lines != qnb::split_text_lines(bytes.data(), bytes.size())) std::abort();
    return 0;
}
