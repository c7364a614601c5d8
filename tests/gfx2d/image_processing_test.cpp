// Edge bleeding, the colour key, and save-and-load round trips through every format.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/render_state.h"
#include "texture_reference.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;

// Stores a packed 0xRRGGBBAA value into the pixel's four bytes, red first.
void set(PixelImage& image, int x, int y, uint32_t rgba) {
    uint8_t* p = image.at(x, y);
    p[0] = uint8_t(rgba >> 24);
    p[1] = uint8_t(rgba >> 16);
    p[2] = uint8_t(rgba >> 8);
    p[3] = uint8_t(rgba);
}

// Reassembles the pixel's four bytes into 0xRRGGBBAA, the inverse of set.
uint32_t get(const PixelImage& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Diagonal neighbours count too, and alpha stays 0 on bled pixels. Channel by channel, 0x10 and
// 0x30 average to 0x20, 0x20 and 0x40 to 0x30, and 0x30 and 0x51 to 0x40, because 0x81 / 2
// truncates.
TEST(EdgeBleeding, TransparentPixelsTakeTheAverageOfOpaqueInnerNeighbours) {
    // 4 x 4, all transparent with colour 0x55 noise, except two opaque inner pixels.
    PixelImage image;
    ASSERT_TRUE(image.resize(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) set(image, x, y, 0x55555500);
    set(image, 1, 1, 0x102030FF);
    set(image, 2, 1, 0x304051FF);
    bleed_edges(image);
    // Neighbour of both: the truncated average.
    EXPECT_EQ(get(image, 1, 0), 0x20304000u);
    EXPECT_EQ(get(image, 2, 2), 0x20304000u);
    // Neighbour of one only.
    EXPECT_EQ(get(image, 0, 0), 0x10203000u);
    EXPECT_EQ(get(image, 3, 2), 0x30405100u);
    // No opaque neighbour: black.
    EXPECT_EQ(get(image, 0, 3), 0x00000000u);
    // Opaque pixels are untouched.
    EXPECT_EQ(get(image, 1, 1), 0x102030FFu);
}

// Each round is compared byte for byte with the reference walk. Every fifth round uses a width of
// 1 to 3, the others 1 to 70, with heights of 1 to 50. The share of alpha-0 pixels cycles through
// 0, 1, 20, 300 and 900 per thousand, and all other pixels get alpha 1 to 255.
TEST(EdgeBleeding, MatchesThePixelByPixelWalkOnRandomPictures) {
    // Odd sizes, thin strips, and transparency from none over scattered pixels to most.
    std::mt19937 rng(4);
    for (int round = 0; round < 200; ++round) {
        const int32_t w = 1 + int32_t(rng() % (round % 5 == 0 ? 3 : 70)), h = 1 + int32_t(rng() % 50);
        const uint32_t transparent_in_1000 = std::vector<uint32_t>{0, 1, 20, 300, 900}[size_t(round) % 5];
        PixelImage image;
        ASSERT_TRUE(image.resize(w, h));
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            for (int c = 0; c < 4; ++c) image.pixels[i + size_t(c)] = uint8_t(rng());
            image.pixels[i + 3] = rng() % 1000 < transparent_in_1000 ? 0 : uint8_t(1 + rng() % 255);
        }
        PixelImage expected = image;
        reference::bleed_edges(expected);
        bleed_edges(image);
        ASSERT_EQ(image.pixels, expected.pixels) << "round " << round << ", " << w << " x " << h;
    }
}

// Only opaque pixels away from the image edge feed the average, so both transparent pixels end as
// all zero even though opaque pixels surround them.
TEST(EdgeBleeding, OpaqueNeighboursOnTheBorderDoNotCount) {
    PixelImage image;
    ASSERT_TRUE(image.resize(3, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) set(image, x, y, 0xC0C0C0FF);
    set(image, 1, 1, 0x12345600);  // its only neighbours lie on the border
    set(image, 0, 0, 0x12345600);  // its one inner neighbour is transparent
    bleed_edges(image);
    EXPECT_EQ(get(image, 1, 1), 0x00000000u);
    EXPECT_EQ(get(image, 0, 0), 0x00000000u);
}

class RoundTrip : public testing::Test {
protected:
    // Red is x * 40, green is y * 90, blue is 0x77, and alpha is FF, so every pixel differs. The
    // process id keeps the folder apart from other runs.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qnb_roundtrip_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        ASSERT_TRUE(image_.resize(5, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) set(image_, x, y, uint32_t(x * 40) << 24 | uint32_t(y * 90) << 16 | 0x7700FF);
        set(image_, 4, 2, 0x11223380);  // translucent
    }
    void TearDown() override { fs::remove_all(dir_); }
    RtString path(const char* name) { return RtString((dir_ / name).string()); }

    fs::path dir_;
    PixelImage image_;
};

// PNG keeps alpha, so every byte, including the 0x80 alpha of the translucent pixel, must come
// back unchanged, and the image is marked as having alpha from the file.
TEST_F(RoundTrip, PngKeepsEveryByte) {
    ASSERT_TRUE(encode_image(path("a.PNG"), image_));
    PixelImage back;
    ASSERT_TRUE(decode_image(path("a.PNG"), back, kDefaultColourKey));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, image_.pixels);
    EXPECT_TRUE(back.alpha_from_file);
}

// BMP stores no alpha, so opaque pixels return with alpha forced to FF. The translucent pixel is
// written as the key colour, so decoding with the default key turns it into all zero bytes.
TEST_F(RoundTrip, BmpBringsTranslucentPixelsBackTransparentThroughTheDefaultKey) {
    ASSERT_TRUE(encode_image(path("a.bmp"), image_));
    PixelImage back;
    ASSERT_TRUE(decode_image(path("a.bmp"), back, kDefaultColourKey));
    EXPECT_FALSE(back.alpha_from_file);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            uint32_t expected = (x == 4 && y == 2) ? 0u : (get(image_, x, y) | 0xFF);
            EXPECT_EQ(get(back, x, y), expected) << x << "," << y;
        }
    }
    // Without a key the translucent pixel shows the key colour itself.
    ASSERT_TRUE(decode_image(path("a.bmp"), back, kNoColourKey));
    // Decoded without a key, the pixel shows the colour the writer substituted: red FF, green 00,
    // blue 80.
    EXPECT_EQ(get(back, 4, 2), 0xFF0080FFu);
}

// One flat colour over whole 8 x 8 blocks keeps compression loss small. The centre pixel is
// checked within 3 levels per channel, which catches swapped channels, and must decode fully
// opaque.
TEST_F(RoundTrip, JpegKeepsColoursInTheirChannels) {
    PixelImage flat;
    ASSERT_TRUE(flat.resize(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) set(flat, x, y, 0xE01040FF);  // strong red, little blue
    ASSERT_TRUE(encode_image(path("a.jpg"), flat));
    PixelImage back;
    ASSERT_TRUE(decode_image(path("a.jpg"), back, kDefaultColourKey));
    const uint8_t* p = back.at(8, 8);
    EXPECT_NEAR(p[0], 0xE0, 3);
    EXPECT_NEAR(p[1], 0x10, 3);
    EXPECT_NEAR(p[2], 0x40, 3);
    EXPECT_EQ(p[3], 255);
}

// Both a missing file and a path that names a folder must fail and leave the image empty.
TEST(DecodeImage, MissingFilesAndFoldersFail) {
    PixelImage image;
    EXPECT_FALSE(decode_image("/nonexistent/qnb/picture.png", image, -1));
    EXPECT_FALSE(decode_image(RtString(fs::temp_directory_path().string()), image, -1));
    EXPECT_TRUE(image.empty());
}

}  // namespace
}  // namespace qnb
