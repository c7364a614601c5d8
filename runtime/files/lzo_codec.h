// The LZO1X mode of pack members (through liblzo2): the 4-byte little-endian size of the
// decompressed data, then the LZO1X stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/files/lz_codec.h"

namespace qnb {

// Appends the decompressed bytes to `out`; false for damaged data or a size above
// `max_output`.
bool lzo_member_decompress(const uint8_t* input, size_t length, std::vector<uint8_t>& out,
                           size_t max_output = kMaxMemberBytes);
std::vector<uint8_t> lzo_member_compress(const uint8_t* input, size_t length);

}  // namespace qnb
