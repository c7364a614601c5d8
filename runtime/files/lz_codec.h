// The pack's LZ scheme: groups of a flag byte and up to eight items (most significant bit
// first); a clear bit is one literal byte, a set bit a two-byte reference e, f. e = 0 ends
// the data; otherwise the match is (e & 15) + 2 bytes long and starts (e >> 4) * 128 + f
// bytes back in a 2048-byte ring of the latest output (0 meaning the full 2048).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnb {

// Upper bound on one decompressed member, so a hostile member cannot exhaust memory.
constexpr size_t kMaxMemberBytes = size_t(1) << 30;

// Appends the decompressed bytes to `out`. False for damaged data: a reference to bytes
// not yet produced, data that ends without its end mark, or output above `max_output`.
// Empty input is an empty member.
bool lz_decompress(const uint8_t* input, size_t length, std::vector<uint8_t>& out,
                   size_t max_output = kMaxMemberBytes);
// The compressed form, end mark included.
std::vector<uint8_t> lz_compress(const uint8_t* input, size_t length);

}  // namespace qnb
