// Texture data made on the CPU: layout, mipmap levels and the normal map.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "runtime/gfx2d/texture_build.h"
#include "texture_reference.h"

namespace qnb {
namespace {

PixelImage numbered_image(int32_t w, int32_t h) {
    // Each pixel: R = x, G = y, B = 100, A = 255.
    PixelImage image;
    EXPECT_TRUE(image.resize(w, h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint8_t* p = image.at(x, y);
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 100;
            p[3] = 255;
        }
    return image;
}

uint32_t texel(const TextureBuffer& b, int32_t x, int32_t y) {
    const uint8_t* p = b.at(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(TextureBuffer, SizesArePowersOfTwoFromSixteenWithTheBottomRowFirst) {
    struct Case { int32_t w, h, tw, th; };
    for (Case c : {Case{1, 1, 16, 16}, {17, 16, 32, 16}, {5, 3, 16, 16}, {100, 60, 128, 64}}) {
        PixelImage image = numbered_image(c.w, c.h);
        TextureBuffer b;
        ASSERT_TRUE(build_texture_buffer(image, 0, 0, 0, 0, 0, b)) << c.w;
        EXPECT_EQ(b.width, c.tw) << c.w;
        EXPECT_EQ(b.height, c.th) << c.w;
        // Texel row 0 holds the image's last row; right of and above the image: transparent.
        EXPECT_EQ(texel(b, 0, 0), uint32_t(c.h - 1) << 16 | 100 << 8 | 255) << c.w;
        EXPECT_EQ(texel(b, c.w - 1, c.h - 1), uint32_t(c.w - 1) << 24 | 100 << 8 | 255) << c.w;
        if (c.w < c.tw) {
            EXPECT_EQ(texel(b, c.w, 0), 0u) << c.w;
        }
        if (c.h < c.th) {
            EXPECT_EQ(texel(b, 0, c.h), 0u) << c.w;
        }
    }
}

TEST(TextureBuffer, RectanglesCopyOnlyWhatLiesInsideTheImage) {
    PixelImage image = numbered_image(20, 10);
    TextureBuffer b;
    // A 16 x 16 tile at (16, 0): 4 columns and 10 rows of picture, in the top of the texture.
    ASSERT_TRUE(build_texture_buffer(image, 16, 0, 16, 16, 0, b));
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(texel(b, 0, 15), 16u << 24 | 0u << 16 | 100 << 8 | 255);  // source (16, 0)
    EXPECT_EQ(texel(b, 3, 6), 19u << 24 | 9u << 16 | 100 << 8 | 255);   // source (19, 9)
    EXPECT_EQ(texel(b, 4, 15), 0u);
    EXPECT_EQ(texel(b, 0, 5), 0u);
    // Width 0 reaches the right edge; the maximum cuts the copy.
    ASSERT_TRUE(build_texture_buffer(image, 4, 2, 0, 0, 0, b));
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(texel(b, 0, 7), 4u << 24 | 2u << 16 | 100 << 8 | 255);
    ASSERT_TRUE(build_texture_buffer(image, 0, 0, 0, 0, 8, b));
    EXPECT_EQ(b.width, 16);
    EXPECT_EQ(texel(b, 8, 0), 0u);
    // Nothing left to copy.
    EXPECT_FALSE(build_texture_buffer(image, 20, 0, 0, 0, 0, b));
    EXPECT_FALSE(build_texture_buffer(image, 0, 0, -3, 4, 0, b));
    EXPECT_FALSE(build_texture_buffer(PixelImage{}, 0, 0, 0, 0, 0, b));
}

TEST(MipChain, SquaringAveragesNeighbourPairs) {
    TextureBuffer b;
    b.width = 4;
    b.height = 1;
    b.texels = {10, 20, 30, 40, 11, 21, 31, 41, 255, 0, 7, 8, 254, 1, 8, 9};
    make_square(b);
    ASSERT_EQ(b.width, 1);
    ASSERT_EQ(b.height, 1);
    // Pairs first: (10+11)/2 = 10 and (255+254)/2 = 254; then (10+254)/2 = 132. Per byte.
    EXPECT_EQ(texel(b, 0, 0), uint32_t(132) << 24 | uint32_t(10) << 16 | uint32_t(18) << 8 | 24);

    TextureBuffer tall;
    tall.width = 1;
    tall.height = 2;
    tall.texels = {0, 100, 200, 255, 3, 0, 51, 0};
    make_square(tall);
    EXPECT_EQ(texel(tall, 0, 0), uint32_t(1) << 24 | uint32_t(50) << 16 | uint32_t(125) << 8 | 127);
}

TEST(MipChain, LevelsUseTheNineWeightsAndTheEdgeRules) {
    TextureBuffer b;
    b.width = 2;
    b.height = 2;
    // p00, p10 (bottom row), p01, p11 (next row); one channel varies, the others are constant.
    b.texels = {90, 9, 9, 255, 0, 9, 9, 255, 0, 9, 9, 255, 9, 9, 9, 255};
    TextureBuffer next = next_mip_level(b);
    ASSERT_EQ(next.width, 1);
    ASSERT_EQ(next.height, 1);
    EXPECT_EQ(next.at(0, 0)[0], (4 * 90 + 9) / 9);
    EXPECT_EQ(next.at(0, 0)[1], 9);
    EXPECT_EQ(next.at(0, 0)[3], 255);

    // A one-texel-wide level: only the neighbour above exists.
    TextureBuffer column;
    column.width = 1;
    column.height = 2;
    column.texels = {200, 0, 0, 0, 50, 0, 0, 0};
    EXPECT_EQ(next_mip_level(column).at(0, 0)[0], (2 * 200 + 50) / 3);
    TextureBuffer single;
    single.width = 1;
    single.height = 1;
    single.texels = {77, 1, 2, 3};
    EXPECT_EQ(texel(next_mip_level(single), 0, 0), 0x4D010203u);
}

TextureBuffer random_buffer(std::mt19937& rng, int32_t w, int32_t h) {
    TextureBuffer b;
    b.width = w;
    b.height = h;
    b.texels.resize(size_t(w) * size_t(h) * 4);
    for (uint8_t& byte : b.texels) byte = uint8_t(rng());
    // Some runs of extreme bytes, where rounding and overflow show first.
    for (size_t i = 0; i < b.texels.size(); i += 1 + rng() % 23) b.texels[i] = rng() % 2 ? 255 : 0;
    return b;
}

reference::Texels as_reference(const TextureBuffer& b) {
    reference::Texels t;
    t.width = b.width;
    t.height = b.height;
    t.bytes.assign(b.texels.begin(), b.texels.end());
    return t;
}

void expect_same(const TextureBuffer& b, const reference::Texels& t, const std::string& what) {
    ASSERT_EQ(b.width, t.width) << what;
    ASSERT_EQ(b.height, t.height) << what;
    ASSERT_EQ(b.texels.size(), t.bytes.size()) << what;
    for (size_t i = 0; i < t.bytes.size(); ++i) ASSERT_EQ(b.texels[i], t.bytes[i]) << what << " byte " << i;
}

TEST(MipChain, SquaringLevelsAndChainsMatchThePlainLoopsByteForByte) {
    std::mt19937 rng(31);
    struct Size { int32_t w, h; };
    const Size sizes[] = {{1, 1},  {2, 1},  {1, 2},   {2, 2},   {3, 3},    {5, 7},   {7, 1},   {1, 9},  {16, 16},
                          {32, 16}, {16, 64}, {64, 64}, {100, 3}, {128, 32}, {17, 33}, {256, 256}, {1024, 16}};
    for (const Size& size : sizes) {
        const std::string what = std::to_string(size.w) + " x " + std::to_string(size.h);
        TextureBuffer b = random_buffer(rng, size.w, size.h);
        reference::Texels expected = as_reference(b);
        expect_same(next_mip_level(b), reference::next_mip_level(expected), "level of " + what);
        make_square(b);
        reference::make_square(expected);
        expect_same(b, expected, "square of " + what);
        MipChain chain;
        ASSERT_TRUE(build_mip_chain(b, chain));
        for (size_t i = 0; i < chain.levels.size(); ++i) {
            expected = reference::next_mip_level(expected);
            TextureBuffer level;
            level.width = chain.levels[i].width;
            level.height = chain.levels[i].height;
            level.texels.assign(chain.level_texels(i), chain.level_texels(i) + size_t(level.width) * level.height * 4);
            expect_same(level, expected, "chain level " + std::to_string(i + 1) + " of " + what);
        }
        EXPECT_EQ(expected.width, 1) << what;  // the chain ends at 1 x 1
        EXPECT_EQ(expected.height, 1) << what;
        if (HasFatalFailure()) return;
    }
}

TEST(TextureBuffer, LayoutMatchesACopyIntoAZeroFilledBuffer) {
    // Rectangles inside, across and beyond the edges of odd-sized pictures.
    std::mt19937 rng(8);
    for (int round = 0; round < 60; ++round) {
        PixelImage image;
        ASSERT_TRUE(image.resize(1 + int32_t(rng() % 70), 1 + int32_t(rng() % 70)));
        for (uint8_t& byte : image.pixels) byte = uint8_t(rng());
        const int32_t x = int32_t(rng() % 80) - 5, y = int32_t(rng() % 80) - 5;
        const int32_t w = round % 3 == 0 ? 0 : 1 + int32_t(rng() % 40);
        const int32_t h = round % 4 == 0 ? 0 : 1 + int32_t(rng() % 40);
        TextureBuffer b;
        const bool built = build_texture_buffer(image, x, y, w, h, 0, b);
        const int32_t rw = w == 0 ? image.width - x : w, rh = h == 0 ? image.height - y : h;
        ASSERT_EQ(built, rw >= 1 && rh >= 1) << round;
        if (built) expect_same(b, reference::texture_buffer(image, x, y, w, h), "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

TEST(NormalMap, FlatAndSteppedHeightFields) {
    TextureBuffer b;
    b.width = 16;
    b.height = 16;
    b.texels.assign(16 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            b.at(x, y)[2] = x >= 8 ? 255 : 0;
            b.at(x, y)[3] = uint8_t(x * 10);
        }
    make_normal_map(b);
    // Flat inside each half: straight up.
    EXPECT_EQ(texel(b, 3, 5), uint32_t(127) << 24 | uint32_t(127) << 16 | uint32_t(255) << 8 | 30);
    // Rising to the right at x = 7: gx = -4, n = 1/sqrt(17).
    EXPECT_EQ(texel(b, 7, 5), uint32_t(3) << 24 | uint32_t(127) << 16 | uint32_t(158) << 8 | 70);
    // Still rising at x = 8 (its left column is low).
    EXPECT_EQ(b.at(8, 5)[0], 3);
    // Wrap-around: column 15's right neighbour is column 0 (low), and column 0's left neighbour
    // is column 15 (high), so both fall to the right: gx = 4.
    EXPECT_EQ(b.at(15, 5)[0], 251);
    EXPECT_EQ(b.at(0, 5)[0], 251);
}

}  // namespace
}  // namespace qnb
