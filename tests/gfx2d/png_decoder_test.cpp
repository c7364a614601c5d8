// The PNG decoder: every colour type it accepts, the ones it refuses, and damaged files.
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "runtime/gfx2d/image_decoder.h"

namespace qnb {
namespace {

using fixtures::make_png;
using fixtures::PngSpec;

// Packs each pixel into 0xRRGGBBAA, row after row, so expectations read as colour then alpha.
std::vector<uint32_t> rgba(const PixelImage& image) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        out.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    return out;
}

// One case holds the spec for make_png and the colour key for decode_png, where -1 means no key.
// It also holds the expected pixels and whether the decoder should mark the alpha as coming from
// the file.
struct PngCase {
    const char* name;
    PngSpec spec;
    int32_t key;
    std::vector<uint32_t> expected;
    bool alpha_from_file;
};

TEST(PngDecoder, AcceptedColourTypesExpandToRgba) {
    std::vector<PngCase> cases;
    cases.push_back({"grey 8", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {}, {}, {0x00, 0x80}},
                     0x808080, {0x000000FF, 0x808080FF}, false});  // grey takes no key
    // The bits 1, 0, 1 give white, black, white. The remaining five bits of the byte are padding.
    cases.push_back({"grey 1 bit", {3, 1, PNG_COLOR_TYPE_GRAY, 1, false, {}, {}, {0b10100000}},
                     -1, {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF}, false});
    cases.push_back({"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {1, 2, 3, 255, 0, 128}},
                     -1, {0x010203FF, 0xFF0080FF}, false});
    // The key 0x8000FF is blue 0x80, green 0, red 0xFF in 0xBBGGRR order. It matches the second
    // pixel (255, 0, 128), which becomes transparent black.
    cases.push_back({"rgb keyed", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, {1, 2, 3, 255, 0, 128}},
                     0x8000FF, {0x010203FF, 0x00000000}, false});
    cases.push_back({"rgba keeps its alpha and takes no key",
                     {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, false, {}, {}, {255, 0, 128, 255, 9, 8, 7, 6}},
                     0x8000FF, {0xFF0080FF, 0x09080706}, true});
    // Only the high byte of each 16-bit sample is kept: 0x12, 0xAB and 0xFF.
    cases.push_back({"rgb 16 bit stripped",
                     {1, 1, PNG_COLOR_TYPE_RGB, 16, false, {}, {}, {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF}},
                     -1, {0x12ABFFFF}, false});
    // Transparency {0, 200} gives palette entry 0 alpha 0 and entry 1 alpha 200 (0xC8). The
    // palette entries are not keyed.
    cases.push_back({"palette with transparency",
                     {3, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{10, 20, 30}, {40, 50, 60}}, {0, 200},
                      {0, 1, 1}},
                     -1, {0x0A141E00, 0x28323CC8, 0x28323CC8}, true});
    // The first byte 0x10 holds indices 1 then 0. The second byte's high nibble gives index 1, and
    // its low nibble is padding.
    cases.push_back({"palette 4 bit", {3, 1, PNG_COLOR_TYPE_PALETTE, 4, false,
                                       {{10, 20, 30}, {40, 50, 60}}, {}, {0x10, 0x10}},
                     -1, {0x28323CFF, 0x0A141EFF, 0x28323CFF}, false});
    // A 9 by 9 grey ramp of i * 3, from 0 to 240, checks that the interlaced passes are put back
    // in order.
    PngSpec interlaced{9, 9, PNG_COLOR_TYPE_GRAY, 8, true, {}, {}, {}};
    std::vector<uint32_t> ramp;
    for (int i = 0; i < 81; ++i) {
        interlaced.samples.push_back(uint8_t(i * 3));
        uint32_t v = uint32_t(i * 3);
        ramp.push_back(v << 24 | v << 16 | v << 8 | 0xFF);
    }
    cases.push_back({"interlaced", interlaced, -1, ramp, false});

    for (const PngCase& c : cases) {
        std::vector<uint8_t> file = make_png(c.spec);
        ASSERT_FALSE(file.empty()) << c.name;
        PixelImage image;
        ASSERT_TRUE(decode_png(file.data(), file.size(), image, c.key, "t.png")) << c.name;
        EXPECT_EQ(image.width, int32_t(c.spec.width)) << c.name;
        EXPECT_EQ(image.height, int32_t(c.spec.height)) << c.name;
        EXPECT_EQ(rgba(image), c.expected) << c.name;
        EXPECT_EQ(image.alpha_from_file, c.alpha_from_file) << c.name;
    }
}

TEST(PngDecoder, GreyWithAlphaFailsWithoutAMessage) {
    std::vector<uint8_t> file = make_png({1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {}, {}, {7, 9}});
    PixelImage image;
    testing::internal::CaptureStdout();
    // The grey-with-alpha type is refused, printing nothing to standard output and leaving the
    // image empty.
    EXPECT_FALSE(decode_png(file.data(), file.size(), image, -1, "ga.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(image.empty());
    // The grey-alpha picture is no BMP and no JPEG either.
    EXPECT_FALSE(decode_image_bytes(file.data(), file.size(), image, -1, "ga.png"));
}

TEST(PngDecoder, DamagedFilesFail) {
    PngSpec spec{4, 4, PNG_COLOR_TYPE_RGB, 8, false, {}, {}, std::vector<uint8_t>(48, 77)};
    std::vector<uint8_t> file = make_png(spec);
    // Every proper prefix is tried, from empty to one byte short of the whole file. Each must fail
    // and leave the image empty.
    for (size_t n = 0; n < file.size(); ++n) {
        std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(n));
        PixelImage image;
        EXPECT_FALSE(decode_png(cut.data(), cut.size(), image, -1, "cut.png")) << n;
        EXPECT_TRUE(image.empty()) << n;
    }
    // A flipped bit in the image data breaks its checksum.
    std::vector<uint8_t> flipped = file;
    flipped[flipped.size() - 20] ^= 0x40;
    PixelImage image;
    EXPECT_FALSE(decode_png(flipped.data(), flipped.size(), image, -1, "flipped.png"));

    // A header that claims an absurd size fails before anything that big is allocated.
    std::vector<uint8_t> huge = make_png(spec);
    huge[16] = 0x00; huge[17] = 0x01; huge[18] = 0x00; huge[19] = 0x00;  // width 65536
    EXPECT_FALSE(decode_png(huge.data(), huge.size(), image, -1, "huge.png"));
    EXPECT_TRUE(image.empty());
}

}  // namespace
}  // namespace qnb
