// LZ compression and decompression for pack members.
#include "runtime/files/lz_codec.h"

#include <cstring>

namespace qnb {

namespace {
// The 2048-byte window matches the 11-bit distance field, whose value 0 the decoder reads as 2048.
constexpr size_t kRing = 2048;
constexpr size_t kMinMatch = 3;  // a two-byte match saves nothing over two literals
// The 4-bit length field stores length minus 2, covering 2 to 17.
constexpr size_t kMaxMatch = 17;
constexpr size_t kMaxDistance = kRing - 1;
constexpr int kHashBits = 15;
constexpr int kChainDepth = 48;

// Packs three bytes, multiplies them, and keeps the top 15 bits as an index into the 32768-entry
// head table.
uint32_t hash3(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
}
}  // namespace

// Each flag byte governs up to 8 items, highest bit first. A 0 bit is one literal byte. A 1 bit is
// two bytes e and f, with length (e & 15) + 2 and distance ((e >> 4) * 128 + f) mod 2048, and e ==
// 0 ends the stream. Output is appended to out, and on failure out is cut back to its old size.
bool lz_decompress(const uint8_t* input, size_t length, std::vector<uint8_t>& out, size_t max_output) {
    if (length == 0) return true;
    // The ring always equals the last 2048 bytes of the output, so matches copy straight
    // from the output; only the distance must stay within what was produced.
    size_t base = out.size();
    size_t pos = base;
    // Starts at three times the input or at max_output, whichever is smaller. Testing against
    // max_output / 3 keeps length * 3 from overflowing.
    size_t capacity = base + (length < max_output / 3 ? length * 3 : max_output) + 64;
    out.resize(capacity);
    size_t i = 0;
    for (;;) {
        if (i >= length) break;
        unsigned flags = input[i++];
        for (int bit = 7; bit >= 0; --bit) {
            // Before each item there must be room for the longest match. Capacity doubles, capped
            // at base + max_output + 17, and once max_output bytes exist the call fails.
            if (pos + kMaxMatch > capacity) {
                if (pos - base >= max_output) {
                    out.resize(base);
                    return false;
                }
                capacity = capacity * 2 > base + max_output + kMaxMatch ? base + max_output + kMaxMatch : capacity * 2;
                out.resize(capacity);
            }
            // The data pointer is read again because a resize may have moved the buffer.
            uint8_t* o = out.data();
            if (((flags >> bit) & 1u) == 0) {
                if (i >= length) goto damaged;
                o[pos++] = input[i++];
                continue;
            }
            if (i >= length) goto damaged;
            unsigned e = input[i++];
            if (e == 0) {
                // Output of exactly max_output bytes is still accepted.
                if (pos - base > max_output) goto damaged;
                out.resize(pos);
                // The block may live on as a memory file; give back a generous guess.
                if (out.capacity() - out.size() > out.size() / 4) out.shrink_to_fit();
                return true;
            }
            if (i >= length) goto damaged;
            unsigned f = input[i++];
            size_t match = (e & 15u) + 2;
            size_t back = (((e >> 4) * 128u + f) & (kRing - 1));
            if (back == 0) back = kRing;
            // A reference may reach only bytes produced by this call, never older contents of out.
            if (back > pos - base) goto damaged;
            const uint8_t* from = o + pos - back;
            uint8_t* to = o + pos;
            if (back >= match) {
                std::memcpy(to, from, match);
            } else {
                // Byte by byte: the match overlaps the bytes it produces (a repeating run).
                for (size_t k = 0; k < match; ++k) to[k] = from[k];
            }
            pos += match;
        }
    }
// This is also reached when the input runs out without an end mark.
damaged:
    out.resize(base);
    return false;
}

std::vector<uint8_t> lz_compress(const uint8_t* input, size_t length) {
    std::vector<uint8_t> out;
    out.reserve(length + length / 8 + 16);
    // head keeps the newest position for each hash, and chain links each position to the previous
    // one with the same hash, so a walk goes from newest to oldest.
    std::vector<int64_t> head(size_t(1) << kHashBits, -1);
    std::vector<int64_t> chain(length > 0 ? length : 1, -1);

    size_t flag_at = 0;
    // Starting at 8 makes the first item open a flag byte.
    int items = 8;
    auto begin_item = [&](bool reference) {
        if (items == 8) {
            flag_at = out.size();
            out.push_back(0);
            items = 0;
        }
        // Bits are set highest first, in the order the decoder reads them.
        if (reference) out[flag_at] |= uint8_t(0x80u >> items);
        ++items;
    };
    auto insert = [&](size_t at) {
        // A position with fewer than 3 bytes left cannot start a match, so it is never hashed.
        if (at + kMinMatch > length) return;
        uint32_t h = hash3(input + at);
        chain[at] = head[h];
        head[h] = int64_t(at);
    };

    size_t pos = 0;
    while (pos < length) {
        size_t best_length = 0, best_distance = 0;
        if (pos + kMinMatch <= length) {
            size_t limit = length - pos < kMaxMatch ? length - pos : kMaxMatch;
            int depth = kChainDepth;
            for (int64_t cand = head[hash3(input + pos)]; cand >= 0 && depth-- > 0; cand = chain[size_t(cand)]) {
                size_t distance = pos - size_t(cand);
                // Candidates only get older along the chain, so once one is too far away, all
                // later ones are too.
                if (distance > kMaxDistance) break;
                size_t n = 0;
                while (n < limit && input[size_t(cand) + n] == input[pos + n]) ++n;
                // The strict comparison keeps the nearer candidate when two lengths tie.
                if (n > best_length) {
                    best_length = n;
                    best_distance = distance;
                    if (n == limit) break;
                }
            }
        }
        if (best_length >= kMinMatch) {
            begin_item(true);
            // Distances below 128 are written as distance + 2048 so that e never becomes the
            // end mark.
            unsigned high = best_distance >= 128 ? unsigned(best_distance / 128) : 15u;
            unsigned low = best_distance >= 128 ? unsigned(best_distance % 128) : unsigned(best_distance + 128);
            out.push_back(uint8_t(high << 4 | unsigned(best_length - 2)));
            out.push_back(uint8_t(low));
            // Every position the match covers is hashed, so later matches can start inside it.
            for (size_t k = 0; k < best_length; ++k) insert(pos + k);
            pos += best_length;
        } else {
            begin_item(false);
            out.push_back(input[pos]);
            insert(pos);
            ++pos;
        }
    }
    // The end mark is a reference item with e = 0. Empty input therefore compresses to the three
    // bytes 0x80, 0x00, 0x00.
    begin_item(true);
    out.push_back(0);
    out.push_back(0);
    return out;
}

}  // namespace qnb
