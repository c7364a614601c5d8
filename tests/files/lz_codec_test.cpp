// The pack's LZ scheme: hand-made streams, round trips and damaged data.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/files/lz_codec.h"
#include "runtime/files/lzo_codec.h"

namespace qnb {
namespace {

// Exercises the pack's own LZ codec and the LZO member codec: hand-built streams pin down the LZ
// format, round trips cover empty, tiny, repetitive, random and mixed data, and damaged or
// truncated input must fail. Decompression takes an optional limit on output size, and the tests
// check that a failed call leaves the output vector as it found it, or empty for one that started
// empty. Inputs come from seeded generators, so every run sees the same bytes. The exhaustive
// byte-flip test is meant to run under the sanitizers, where any out-of-bounds access would stop
// it.
std::vector<uint8_t> bytes_of(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The same seed gives the same bytes on every run; each byte keeps only the low eight bits of one
// draw.
std::vector<uint8_t> random_bytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> out(n);
    for (auto& b : out) b = uint8_t(rng());
    return out;
}

// Text with repeats near and far, so matches of every distance and length appear.
std::vector<uint8_t> mixed_data(size_t n) {
    // A fixed seed keeps the data identical between runs, so a failure can be reproduced.
    std::mt19937 rng(7);
    const char* words[] = {"track ", "picture ", "artist ", "title ", "\r\n", "0123", "Tovrelanquistum "};
    std::vector<uint8_t> out;
    while (out.size() < n) {
        // About one piece in five is forty random bytes, which breaks up the repeated words with
        // data that cannot be matched.
        if (rng() % 5 == 0) {
            for (int i = 0; i < 40; ++i) out.push_back(uint8_t(rng()));
        } else {
            const char* w = words[rng() % 7];
            out.insert(out.end(), w, w + std::char_traits<char>::length(w));
        }
    }
    // The last word can overshoot, so the buffer is cut back to exactly n bytes.
    out.resize(n);
    return out;
}

TEST(LzCodec, DecodesAHandMadeStream) {
    // Literals "abc", then a 6-byte reference 3 back (written as 2048 + 3), then the end mark.
    const uint8_t stream[] = {0x18, 'a', 'b', 'c', 0xF4, 0x83, 0x00, 0x00};
    std::vector<uint8_t> out;
    ASSERT_TRUE(lz_decompress(stream, sizeof stream, out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "abcabcabc");
}

TEST(LzCodec, ReferenceZeroReachesTheWholeRing) {
    // 2048 literals (256 groups of 8), then a reference with (e >> 4) * 128 + f = 0, which
    // copies from 2048 bytes back: the start of the output.
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expected;
    for (int g = 0; g < 256; ++g) {
        stream.push_back(0);
        for (int i = 0; i < 8; ++i) {
            uint8_t b = uint8_t((g * 8 + i) * 7);
            stream.push_back(b);
            expected.push_back(b);
        }
    }
    stream.insert(stream.end(), {0xC0, 0x03, 0x00, 0x00, 0x00});
    // The five bytes copied come from the start of the 2048 literals, which is where a reference
    // reaching the whole ring lands.
    expected.insert(expected.end(), expected.begin(), expected.begin() + 5);
    std::vector<uint8_t> out;
    ASSERT_TRUE(lz_decompress(stream.data(), stream.size(), out));
    EXPECT_EQ(out, expected);
}

// Each input goes through both codecs, so a format difference between them cannot hide a bug in
// either.
TEST(LzCodec, RoundTripsEveryKindOfData) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x42}},
        {"two bytes", bytes_of("ab")},
        {"long run", std::vector<uint8_t>(100000, 'z')},
        {"incompressible", random_bytes(70000, 1)},
        {"mixed text and binary", mixed_data(300000)},
        {"period just under the ring", [] {
             // A block of 2047 bytes repeated five times puts every match one byte inside the
             // ring's reach of 2048.
             auto block = random_bytes(2047, 2);
             std::vector<uint8_t> v;
             for (int i = 0; i < 5; ++i) v.insert(v.end(), block.begin(), block.end());
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> packed = lz_compress(c.data.data(), c.data.size());
        std::vector<uint8_t> out;
        ASSERT_TRUE(lz_decompress(packed.data(), packed.size(), out));
        EXPECT_EQ(out, c.data);
        std::vector<uint8_t> lzo = lzo_member_compress(c.data.data(), c.data.size());
        std::vector<uint8_t> out2;
        ASSERT_TRUE(lzo_member_decompress(lzo.data(), lzo.size(), out2));
        EXPECT_EQ(out2, c.data);
    }
    std::vector<uint8_t> run(100000, 'z');
    // A run of 100000 equal bytes must pack to under 16666 bytes, so long references really are
    // used.
    EXPECT_LT(lz_compress(run.data(), run.size()).size(), run.size() / 6);
}

TEST(LzCodec, DamagedStreamsFailWithoutOutput) {
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    } cases[] = {
        {"reference before any output", {0x80, 0x12, 0x05}},
        {"reference farther back than the output", {0x20, 'a', 'b', 0x13, 0x05, 0x00, 0x00}},
        {"no end mark", {0x00, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}},
        {"cut inside a group", {0x00, 'a', 'b'}},
        {"cut inside a reference", {0x40, 'a', 0xF0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two nines show that a failed decode neither clears nor appends to what the caller
        // passed in.
        std::vector<uint8_t> out = {9, 9};
        EXPECT_FALSE(lz_decompress(c.stream.data(), c.stream.size(), out));
        EXPECT_EQ(out, (std::vector<uint8_t>{9, 9}));  // what was there before stays
    }
}

TEST(LzCodec, OutputIsBounded) {
    std::vector<uint8_t> run(50000, 'r');
    std::vector<uint8_t> packed = lz_compress(run.data(), run.size());
    std::vector<uint8_t> out;
    // The limit is inclusive: 49999 is one byte too few and fails, while 50000 fits the data
    // exactly.
    EXPECT_FALSE(lz_decompress(packed.data(), packed.size(), out, 49999));
    EXPECT_TRUE(lz_decompress(packed.data(), packed.size(), out, 50000));
    EXPECT_EQ(out.size(), 50000u);

    std::vector<uint8_t> lzo = lzo_member_compress(run.data(), run.size());
    std::vector<uint8_t> out2;
    EXPECT_FALSE(lzo_member_decompress(lzo.data(), lzo.size(), out2, 49999));
    // A size field that lies fails too.
    lzo[0] ^= 1;
    EXPECT_FALSE(lzo_member_decompress(lzo.data(), lzo.size(), out2));
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x11, 0x00, 0x00};
    EXPECT_FALSE(lzo_member_decompress(huge, sizeof huge, out2));
}

// Each byte of both streams is flipped three ways, low bit, high bit and all bits, and every
// result is decoded under a limit of 1 MiB.
TEST(LzCodec, EveryCorruptionOfAStreamIsHandled) {
    // Flipping any byte of a valid stream must give either some output or a clean failure;
    // under the sanitizers this also proves that nothing is read or written out of bounds.
    std::vector<uint8_t> data = mixed_data(3000);
    std::vector<uint8_t> packed = lz_compress(data.data(), data.size());
    std::vector<uint8_t> lzo = lzo_member_compress(data.data(), data.size());
    for (auto* stream : {&packed, &lzo}) {
        for (size_t i = 0; i < stream->size(); ++i) {
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> bad = *stream;
                bad[i] ^= flip;
                std::vector<uint8_t> out;
                bool ok = stream == &packed ? lz_decompress(bad.data(), bad.size(), out, 1 << 20)
                                            : lzo_member_decompress(bad.data(), bad.size(), out, 1 << 20);
                if (!ok) {
                    // A failure must not leave partial output behind, while a success may produce
                    // anything up to the limit.
                    EXPECT_TRUE(out.empty());
                }
                EXPECT_LE(out.size(), size_t(1) << 20);
            }
        }
    }
}

}  // namespace
}  // namespace qnb
