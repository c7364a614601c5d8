// Blowfish key schedule and block functions, and encrypt_text / decrypt_text.
#include "runtime/core/blowfish.h"

#include <cstring>
#include <vector>

#include "runtime/core/text_ops.h"

namespace qnb {

Blowfish::Blowfish(const uint8_t* key, size_t key_length) {
    std::memcpy(p_, kInitialP, sizeof p_);
    std::memcpy(s_, kInitialS, sizeof s_);
    if (key != nullptr && key_length > 0) {
        size_t k = 0;
        // Key bytes are packed big-endian into each word and wrap around. A 3-byte key "abc" fills
        // the words abca, bcab, cabc, and so on.
        for (uint32_t& entry : p_) {
            uint32_t word = 0;
            for (int b = 0; b < 4; ++b) {
                word = (word << 8) | key[k];
                k = (k + 1) % key_length;
            }
            entry ^= word;
        }
    }
    // Starting from a zero block, each encryption's output overwrites the next two entries and
    // feeds the next encryption. Later entries therefore depend on earlier replaced ones, and P
    // must be filled before S.
    uint32_t left = 0, right = 0;
    for (int i = 0; i < 18; i += 2) {
        encrypt_block(left, right);
        p_[i] = left;
        p_[i + 1] = right;
    }
    for (auto& box : s_) {
        for (int i = 0; i < 256; i += 2) {
            encrypt_block(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

uint32_t Blowfish::feistel(uint32_t x) const {
    // The additions wrap modulo 2^32 through uint32_t arithmetic.
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void Blowfish::encrypt_block(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= feistel(l);
        r ^= p_[i + 1];
        l ^= feistel(r);
    }
    l ^= p_[16];
    r ^= p_[17];
    // The halves are swapped on output, so the final round's swap is undone.
    left = r;
    right = l;
}

void Blowfish::decrypt_block(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    // Runs the P entries in reverse (17 and 16 first, down to 1 and 0), which inverts
    // encrypt_block.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= feistel(l);
        r ^= p_[i - 1];
        l ^= feistel(r);
    }
    l ^= p_[1];
    r ^= p_[0];
    left = r;
    right = l;
}

namespace {
uint32_t load_le(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void store_le(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void Blowfish::encrypt_ecb(uint8_t* data, size_t length) const {
    for (size_t at = 0; at + 8 <= length; at += 8) {
        uint32_t l = load_le(data + at), r = load_le(data + at + 4);
        encrypt_block(l, r);
        store_le(data + at, l);
        store_le(data + at + 4, r);
    }
}

void Blowfish::decrypt_ecb(uint8_t* data, size_t length) const {
    for (size_t at = 0; at + 8 <= length; at += 8) {
        uint32_t l = load_le(data + at), r = load_le(data + at + 4);
        decrypt_block(l, r);
        store_le(data + at, l);
        store_le(data + at + 4, r);
    }
}

RtString encrypt_text(const RtString& key, const RtString& text) {
    // Rounds up to a multiple of 8: 5 bytes become 8 and 8 stay 8. An empty text returns at once
    // without a key schedule.
    size_t padded = (size_t(text.length()) + 7) / 8 * 8;
    if (padded == 0) return RtString();
    std::vector<uint8_t> bytes(padded, 0);
    // Zero padding is what decrypt_text cuts at; a text with an embedded zero comes back cut there
    // as well.
    std::memcpy(bytes.data(), text.c_str(), text.length());
    Blowfish cipher(reinterpret_cast<const uint8_t*>(key.c_str()), key.length());
    cipher.encrypt_ecb(bytes.data(), bytes.size());
    return bytes_to_hex(bytes.data(), uint32_t(bytes.size()), false);
}

RtString decrypt_text(const RtString& key, const RtString& hex_text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(hex_text.length() / 2);
    // The i + 1 bound skips an odd final digit.
    for (uint32_t i = 0; i + 1 < hex_text.length(); i += 2) {
        int high = hex_value(hex_text[i]), low = hex_value(hex_text[i + 1]);
        // A non-hex digit reads as 0, so stray characters cannot shift the blocks.
        bytes.push_back(uint8_t((high < 0 ? 0 : high) << 4 | (low < 0 ? 0 : low)));
    }
    // Whole blocks only: 17 bytes become 16.
    bytes.resize(bytes.size() / 8 * 8);
    if (bytes.empty()) return RtString();
    Blowfish cipher(reinterpret_cast<const uint8_t*>(key.c_str()), key.length());
    cipher.decrypt_ecb(bytes.data(), bytes.size());
    size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    return RtString(reinterpret_cast<const char*>(bytes.data()), uint32_t(end));
}

}  // namespace qnb
