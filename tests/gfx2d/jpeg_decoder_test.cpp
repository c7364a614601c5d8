// The JPEG decoder: grey, colour and progressive pictures, and files that are not JPEG at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "image_fixtures.h"
#include "runtime/gfx2d/image_decoder.h"
#include "texture_reference.h"
#include "support/environment_changes.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

using fixtures::make_jpeg;

// Flat areas survive JPEG almost exactly; 3 levels cover rounding in the colour transform.
constexpr int kTolerance = 3;

// Checks red, green and blue within kTolerance and requires alpha 255, naming the case and
// position in any failure.
void expect_near_rgb(const PixelImage& image, int x, int y, int r, int g, int b, const char* name) {
    const uint8_t* p = image.at(x, y);
    EXPECT_NEAR(p[0], r, kTolerance) << name << " at " << x << "," << y;
    EXPECT_NEAR(p[1], g, kTolerance) << name << " at " << x << "," << y;
    EXPECT_NEAR(p[2], b, kTolerance) << name << " at " << x << "," << y;
    EXPECT_EQ(p[3], 255) << name;
}

// The sample points (2, 2) and (13, 13) lie well away from the colour change at x = 8, so each
// sees only one flat colour.
TEST(JpegDecoder, GreyColourAndProgressivePicturesDecode) {
    // 16 x 16: left half one colour, right half another, on 8 x 8 block borders.
    const int w = 16, h = 16;
    std::vector<uint8_t> colour(size_t(w * h * 3)), grey(size_t(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool left = x < 8;
            uint8_t* p = &colour[size_t((y * w + x) * 3)];
            p[0] = left ? 200 : 20;
            p[1] = left ? 40 : 180;
            p[2] = left ? 60 : 90;
            grey[size_t(y * w + x)] = left ? 30 : 220;
        }
    }
    struct Case { const char* name; std::vector<uint8_t> file; bool is_grey; };
    for (const Case& c : {Case{"colour", make_jpeg(w, h, 3, colour, false), false},
                          Case{"progressive", make_jpeg(w, h, 3, colour, true), false},
                          Case{"grey", make_jpeg(w, h, 1, grey, false), true}}) {
        PixelImage image;
        ASSERT_TRUE(decode_jpeg(c.file.data(), c.file.size(), image)) << c.name;
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        EXPECT_FALSE(image.alpha_from_file);
        if (c.is_grey) {
            expect_near_rgb(image, 2, 2, 30, 30, 30, c.name);
            expect_near_rgb(image, 13, 13, 220, 220, 220, c.name);
        } else {
            expect_near_rgb(image, 2, 2, 200, 40, 60, c.name);
            expect_near_rgb(image, 13, 13, 20, 180, 90, c.name);
        }
        // Chosen by content through the general entry point too.
        PixelImage again;
        EXPECT_TRUE(decode_image_bytes(c.file.data(), c.file.size(), again, -1, "x")) << c.name;
    }
}

// The reference decoder is the yardstick. For each file and its copy cut to three quarters, both
// decoders must agree on success; where both succeed, the dimensions, the alpha flag and every
// pixel byte must match.
TEST(JpegDecoder, PixelsMatchDecodingToRgbAndWideningByteForByte) {
    // Odd sizes (partial blocks and chroma pairs), every chroma sampling, RGB storage, grey,
    // progressive, CMYK, and a file cut short.
    struct Case { int w, h, components, luma_h, luma_v; bool progressive, rgb_stored; };
    const Case cases[] = {
        {1, 1, 3, 2, 2, false, false},   {7, 5, 3, 2, 2, false, false},  {33, 17, 3, 2, 2, false, false},
        {97, 61, 3, 2, 2, true, false},  {35, 21, 3, 2, 1, false, false}, {35, 21, 3, 1, 2, false, false},
        {35, 21, 3, 1, 1, false, false}, {41, 9, 3, 4, 1, false, false},  {30, 30, 3, 1, 1, false, true},
        {45, 27, 1, 1, 1, false, false}, {45, 27, 1, 1, 1, true, false},  {19, 23, 4, 1, 1, false, false},
        {800, 600, 3, 2, 2, false, false},
    };
    std::mt19937 rng(9);
    for (const Case& c : cases) {
        // Smooth ramps with noise, so every coefficient and the upsampling have work.
        std::vector<uint8_t> samples(size_t(c.w) * size_t(c.h) * size_t(c.components));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = uint8_t(int(i * 37 / samples.size() * 7) + int(rng() % 40));
        std::vector<uint8_t> file = make_jpeg(c.w, c.h, c.components, samples, c.progressive, 80, c.luma_h,
                                              c.luma_v, c.rgb_stored);
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h) + " components " +
                                 std::to_string(c.components) + " sampling " + std::to_string(c.luma_h) + "x" +
                                 std::to_string(c.luma_v);
        for (bool cut : {false, true}) {
            std::vector<uint8_t> data = file;
            if (cut) data.resize(data.size() * 3 / 4);
            PixelImage expected, image;
            const bool expected_ok = reference::decode_jpeg(data, expected);
            ASSERT_EQ(decode_jpeg(data.data(), data.size(), image), expected_ok) << what << (cut ? " cut" : "");
            if (!expected_ok) continue;
            EXPECT_EQ(image.width, expected.width) << what;
            EXPECT_EQ(image.height, expected.height) << what;
            EXPECT_EQ(image.alpha_from_file, expected.alpha_from_file) << what;
            ASSERT_EQ(image.pixels, expected.pixels) << what << (cut ? " cut" : "");
        }
    }
}

TEST(JpegDecoder, NonJpegAndDamagedDataFailWithoutEndingTheProcess) {
    std::vector<uint8_t> colour(8 * 8 * 3, 100);
    std::vector<uint8_t> good = make_jpeg(8, 8, 3, colour, false);
    std::vector<std::pair<const char*, std::vector<uint8_t>>> files = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"start marker only", {0xFF, 0xD8}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
    };
    // Frame header with height 0, and one with 0 components: both are library errors.
    for (size_t i = 0; i + 9 < good.size(); ++i) {
        if (good[i] == 0xFF && good[i + 1] == 0xC0) {
            std::vector<uint8_t> no_height = good;
            no_height[i + 5] = 0;
            no_height[i + 6] = 0;
            files.emplace_back("height 0", no_height);
            std::vector<uint8_t> no_components = good;
            no_components[i + 9] = 0;
            files.emplace_back("0 components", no_components);
            break;
        }
    }
    // Four fixed inputs plus the two derived ones; a count of 6 proves the frame header was found
    // and both damaged files were built.
    ASSERT_EQ(files.size(), 6u);
    for (const auto& [name, file] : files) {
        PixelImage image;
        // Every case must return false with an empty image, and reaching the next case shows that
        // a library error returns instead of ending the test process.
        EXPECT_FALSE(decode_jpeg(file.data(), file.size(), image)) << name;
        EXPECT_TRUE(image.empty()) << name;
    }
}

// The four components of the CMYK file go straight into the four RGBA channels: the first into red
// and the fourth into alpha. The file is then reported as carrying alpha.
TEST(JpegDecoder, FourComponentsCopyAndOtherCountsFailWithALogLine) {
    std::vector<uint8_t> four(16 * 16 * 4);
    for (size_t i = 0; i < four.size(); i += 4) {
        four[i] = 10;
        four[i + 1] = 100;
        four[i + 2] = 180;
        four[i + 3] = 240;
    }
    std::vector<uint8_t> file = make_jpeg(16, 16, 4, four, false);
    PixelImage image;
    ASSERT_TRUE(decode_jpeg(file.data(), file.size(), image));
    EXPECT_TRUE(image.alpha_from_file);
    EXPECT_NEAR(image.at(5, 5)[0], 10, kTolerance);
    EXPECT_NEAR(image.at(5, 5)[3], 240, kTolerance);

    // The temp folder variable is pointed at a fresh per-process folder, so the error log written
    // for the two-component file can be read back and compared exactly.
    const std::string dir = "/tmp/qnb_jpeg_log_" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    qnb::test::set_env(qnb::os::temp_folder_variable(), dir.c_str());
    std::vector<uint8_t> two(16 * 16 * 2, 77);
    file = make_jpeg(16, 16, 2, two, false);
    EXPECT_FALSE(decode_jpeg(file.data(), file.size(), image));
    EXPECT_TRUE(image.empty());
    // The decoder writes its error line to ErrorLog.txt in that folder, and the file must hold
    // that single line and nothing else.
    std::ifstream log(dir + "/ErrorLog.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "JPEG: Channels: 2 not supported!\n");
    log.close();  // Windows removes no folder with a file open in it
    std::filesystem::remove_all(dir);
}

// The file is cut to two thirds of its length. The decoder may accept or refuse it, but it must
// give either the full 64 x 64 image of 16384 bytes or an empty one, never a partial size.
TEST(JpegDecoder, ATruncatedScanStillGivesAWholePicture) {
    // Missing entropy data is filled by the library; what matters is a complete, in-bounds image.
    std::vector<uint8_t> colour(64 * 64 * 3);
    for (size_t i = 0; i < colour.size(); ++i) colour[i] = uint8_t(i * 7);
    std::vector<uint8_t> good = make_jpeg(64, 64, 3, colour, false);
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() * 2 / 3));
    PixelImage image;
    if (decode_jpeg(cut.data(), cut.size(), image)) {
        EXPECT_EQ(image.width, 64);
        EXPECT_EQ(image.height, 64);
        EXPECT_EQ(image.pixels.size(), size_t(64 * 64 * 4));
    } else {
        EXPECT_TRUE(image.empty());
    }
}

}  // namespace
}  // namespace qnb
