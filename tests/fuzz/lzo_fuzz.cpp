// The LZO1X member form on arbitrary data, and compress -> decompress giving the input.
#include <cstdlib>
#include <vector>

#include "runtime/files/lzo_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    if (qnb::lzo_member_decompress(data, size, out, size_t(1) << 24) && out.size() > (size_t(1) << 24)) {
        std::abort();
    }
    std::vector<uint8_t> packed = qnb::lzo_member_compress(data, size);
    std::vector<uint8_t> unpacked;
    if (!qnb::lzo_member_decompress(packed.data(), packed.size(), unpacked)) std::abort();
    if (unpacked != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
