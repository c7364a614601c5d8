// The pack's LZ decompressor on arbitrary data, and compress -> decompress giving the input.
#include <cstdlib>
#include <vector>

#include "runtime/files/lz_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out;
    if (qnb::lz_decompress(data, size, out, size_t(1) << 24) && out.size() > (size_t(1) << 24)) std::abort();
    std::vector<uint8_t> packed = qnb::lz_compress(data, size);
    std::vector<uint8_t> unpacked;
    if (!qnb::lz_decompress(packed.data(), packed.size(), unpacked)) std::abort();
    if (unpacked != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
