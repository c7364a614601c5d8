// Blowfish block cipher (64-bit blocks, keys of 1 to 72 bytes) and the text encryption built
// on it: ECB mode, each block's 32-bit halves stored little-endian, hex text on the outside.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

class Blowfish {
public:
    // Standard key schedule; the key bytes are used cyclically. An empty key leaves the
    // initial state unchanged apart from the schedule's own encryptions.
    Blowfish(const uint8_t* key, size_t key_length);

    void encrypt_block(uint32_t& left, uint32_t& right) const;
    void decrypt_block(uint32_t& left, uint32_t& right) const;

    // ECB over whole 8-byte blocks in place; the first four bytes of a block form the left
    // half, read and written little-endian. A trailing partial block is left as it is.
    void encrypt_ecb(uint8_t* data, size_t length) const;
    void decrypt_ecb(uint8_t* data, size_t length) const;

    static const uint32_t kInitialP[18];
    static const uint32_t kInitialS[4][256];

private:
    uint32_t feistel(uint32_t x) const;

    uint32_t p_[18];
    uint32_t s_[4][256];
};

// The text padded with zero bytes to a multiple of 8, enciphered, as lower-case hex.
RtString encrypt_text(const RtString& key, const RtString& text);
// Hex (either case) to bytes, deciphered, cut at the first zero byte. An odd final digit is
// ignored; a final partial block (not a multiple of 8 bytes) is dropped, since it cannot
// have come from encrypt_text.
RtString decrypt_text(const RtString& key, const RtString& hex_text);

}  // namespace qnb
