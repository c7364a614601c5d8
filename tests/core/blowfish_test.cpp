/*
 * Checks the Blowfish block cipher against published vectors, then the hex text wrappers
 * encrypt_text and decrypt_text built on it. Each block test splits a 64-bit number into two
 * 32-bit halves, high word first, encrypts them in place, compares, and then decrypts the same
 * halves with the same object, so one vector tests both directions. The text tests cover byte
 * order in memory, padding, malformed hex input and an empty key.
 */
#include "runtime/core/blowfish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qnb {
namespace {

// Puts the left half in the high 32 bits, the layout the vectors use, so a result compares as one
// number.
uint64_t block_of(uint32_t left, uint32_t right) { return uint64_t(left) << 32 | right; }

// The published test vectors: 64-bit key, plaintext and ciphertext as big-endian numbers.
struct Vector { uint64_t key, plain, cipher; };
const Vector kVectors[] = {
    {0x0000000000000000ull, 0x0000000000000000ull, 0x4EF997456198DD78ull},
    {0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFFFFull, 0x51866FD5B85ECB8Aull},
    {0x3000000000000000ull, 0x1000000000000001ull, 0x7D856F9A613063F2ull},
    {0x1111111111111111ull, 0x1111111111111111ull, 0x2466DD878B963C9Dull},
    {0x0123456789ABCDEFull, 0x1111111111111111ull, 0x61F9C3802281B096ull},
    {0x1111111111111111ull, 0x0123456789ABCDEFull, 0x7D0CC630AFDA1EC7ull},
    {0xFEDCBA9876543210ull, 0x0123456789ABCDEFull, 0x0ACEAB0FC6A0A28Dull},
    {0x7CA110454A1A6E57ull, 0x01A1D6D039776742ull, 0x59C68245EB05282Bull},
};

TEST(Blowfish, PublishedVectorsEncryptAndDecrypt) {
    for (const Vector& v : kVectors) {
        uint8_t key[8];
        // Writes the key most significant byte first: byte 0 takes a shift of 56, byte 1 a shift
        // of 48, and byte 7 a shift of 0.
        for (int i = 0; i < 8; ++i) key[i] = uint8_t(v.key >> (56 - 8 * i));
        Blowfish cipher(key, 8);
        uint32_t left = uint32_t(v.plain >> 32), right = uint32_t(v.plain);
        cipher.encrypt_block(left, right);
        EXPECT_EQ(block_of(left, right), v.cipher) << std::hex << v.key;
        // Decrypts with the object that just encrypted, so the key schedule must come through
        // encryption unchanged.
        cipher.decrypt_block(left, right);
        EXPECT_EQ(block_of(left, right), v.plain) << std::hex << v.key;
    }
}

TEST(Blowfish, VariableLengthKeyVector) {
    const std::string key = "abcdefghijklmnopqrstuvwxyz";
    // A 26-byte key checks that keys longer than 8 bytes are taken at their given length.
    Blowfish cipher(reinterpret_cast<const uint8_t*>(key.data()), key.size());
    uint32_t left = 0x424C4F57, right = 0x46495348;  // "BLOWFISH"
    cipher.encrypt_block(left, right);
    EXPECT_EQ(block_of(left, right), 0x324ED0FEF413A203ull);
}

TEST(EncryptText, HalvesAreLittleEndianInMemory) {
    // Key bytes 11..11, text bytes 67 45 23 01 EF CD AB 89: the halves read 0x01234567 and
    // 0x89ABCDEF, which the vector above enciphers to 0x7D0CC630 0xAFDA1EC7, written back
    // byte-reversed.
    RtString key("\x11\x11\x11\x11\x11\x11\x11\x11");
    RtString text("\x67\x45\x23\x01\xEF\xCD\xAB\x89");
    // Encryption gives lowercase hex while decryption is fed uppercase, so decoding must accept
    // both cases.
    EXPECT_EQ(encrypt_text(key, text).str(), "30c60c7dc71edaaf");
    EXPECT_EQ(decrypt_text(key, RtString("30C60C7DC71EDAAF")).str(), text.str());
}

TEST(EncryptText, PaddingRoundTripAndOddInput) {
    RtString key("secret");
    RtString nine("123456789");
    // Nine bytes come back as 32 hex digits, two blocks, and decryption returns exactly nine
    // bytes, so the fill in the second block is stripped again.
    RtString hex = encrypt_text(key, nine);
    EXPECT_EQ(hex.length(), 32u);
    EXPECT_EQ(decrypt_text(key, hex).str(), "123456789");
    EXPECT_EQ(encrypt_text(key, RtString("12345678")).length(), 16u);  // no padding block
    EXPECT_EQ(encrypt_text(key, RtString()).str(), "");
    EXPECT_NE(decrypt_text(RtString("other"), hex).str(), "123456789");
    // An odd final digit is ignored; a partial last block is dropped; neither reads past.
    EXPECT_EQ(decrypt_text(key, RtString(hex.str() + "7")).str(), "123456789");
    // The first 20 digits are one full block of 16 plus 4 stray digits, so only the first eight
    // bytes come back.
    EXPECT_EQ(decrypt_text(key, RtString(hex.str().substr(0, 20))).str(), "12345678");
    // Three digits are less than one block, so nothing is decrypted.
    EXPECT_EQ(decrypt_text(key, RtString("abc")).str(), "");
}

TEST(EncryptText, EmptyKeyStillRoundTrips) {
    // An empty key still gives a working cipher whose two directions agree.
    RtString hex = encrypt_text(RtString(), RtString("plain text"));
    EXPECT_EQ(decrypt_text(RtString(), hex).str(), "plain text");
}

}  // namespace
}  // namespace qnb
