// LZO1X members through liblzo2.
#include "runtime/files/lzo_codec.h"

#include <lzo/lzo1x.h>

#include <memory>

namespace qnb {

namespace {
bool lzo_ready() {
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}
}  // namespace

bool lzo_member_decompress(const uint8_t* input, size_t length, std::vector<uint8_t>& out, size_t max_output) {
    if (length < 4 || !lzo_ready()) return false;
    size_t expected = size_t(input[0]) | size_t(input[1]) << 8 | size_t(input[2]) << 16 | size_t(input[3]) << 24;
    if (expected > max_output) return false;
    // Each byte of an LZO1X stream yields at most 255 more output bytes (a zero byte in a
    // length extension), so a larger announced size is damage; refusing it here keeps a forged
    // header from allocating up to the member limit.
    if (expected > (length - 4) * 256 + 256) return false;
    size_t base = out.size();
    if (expected == 0) return length == 4;
    out.resize(base + expected);
    lzo_uint produced = expected;
    int result = lzo1x_decompress_safe(input + 4, lzo_uint(length - 4), out.data() + base, &produced, nullptr);
    if (result != LZO_E_OK || produced != expected) {
        out.resize(base);
        return false;
    }
    return true;
}

std::vector<uint8_t> lzo_member_compress(const uint8_t* input, size_t length) {
    std::vector<uint8_t> out(4 + length + length / 16 + 64 + 3);
    out[0] = uint8_t(length);
    out[1] = uint8_t(length >> 8);
    out[2] = uint8_t(length >> 16);
    out[3] = uint8_t(length >> 24);
    if (length == 0 || !lzo_ready()) {
        out.resize(4);
        return out;
    }
    auto work = std::make_unique<uint8_t[]>(LZO1X_1_MEM_COMPRESS);
    lzo_uint written = 0;
    lzo1x_1_compress(input, lzo_uint(length), out.data() + 4, &written, work.get());
    out.resize(4 + written);
    return out;
}

}  // namespace qnb
