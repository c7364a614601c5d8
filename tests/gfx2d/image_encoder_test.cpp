// Writing pictures: format by name, the BMP writer's exact bytes, safe replacement of files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/gfx2d/image_encoder.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;

// Fills the image row by row from packed 0xRRGGBBAA words, four bytes per pixel in R, G, B, A
// order.
PixelImage make_image(int32_t w, int32_t h, std::initializer_list<uint32_t> rgba) {
    PixelImage image;
    EXPECT_TRUE(image.resize(w, h));
    size_t i = 0;
    for (uint32_t v : rgba) {
        image.pixels[i++] = uint8_t(v >> 24);
        image.pixels[i++] = uint8_t(v >> 16);
        image.pixels[i++] = uint8_t(v >> 8);
        image.pixels[i++] = uint8_t(v);
    }
    return image;
}

std::vector<uint8_t> read_all(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path temp_dir() {
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files.
    fs::path dir = fs::temp_directory_path() / ("qnb_encoder_" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
}

TEST(ImageEncoder, FormatFollowsTheNameEnding) {
    struct Case { const char* name; ImageFormat format; };
    // These cases show the matching rules. ".png" is matched in any letter case but needs at least
    // one character before it. A name merely ending in "jpg" is JPEG. ".jpeg" and every other
    // ending, including the empty name, fall back to BMP.
    for (Case c : {Case{"shot.png", ImageFormat::kPng}, {"SHOT.PNG", ImageFormat::kPng},
                   {"a.PnG", ImageFormat::kPng}, {".png", ImageFormat::kBmp},
                   {"shotpng", ImageFormat::kBmp}, {"shot.jpg", ImageFormat::kJpeg},
                   {"shot.JPG", ImageFormat::kJpeg}, {"jpg", ImageFormat::kJpeg},
                   {"shot.jpeg", ImageFormat::kBmp}, {"shot.bmp", ImageFormat::kBmp},
                   {"shot", ImageFormat::kBmp}, {"", ImageFormat::kBmp}}) {
        EXPECT_EQ(image_format_for_name(c.name), c.format) << c.name;
    }
}

TEST(ImageEncoder, BmpIsBottomUpTwentyFourBitWithPaddedRowsAndKeyColouredTranslucency) {
    // Top row: red opaque, half-transparent green. Bottom row: blue opaque, white opaque.
    PixelImage image = make_image(2, 2, {0xFF0000FF, 0x00FF0080, 0x0000FFFF, 0xFFFFFFFF});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encode_bmp(image, bytes));
    // The file size is 70 = 14-byte file header + 40-byte info header + 16 pixel bytes, and the
    // pixels start at offset 54. Each row of 2 pixels is 6 bytes padded to 8, and every pixel is
    // written in B, G, R order.
    const uint8_t expected[] = {
        'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
        40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
        16, 0, 0, 0, 0x10, 0x27, 0, 0, 0x10, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // bottom row first: blue, white, 2 bytes of padding (stride 8)
        255, 0, 0, 255, 255, 255, 0, 0,
        // top row: red, then the translucent pixel as R 255, G 0, B 128
        0, 0, 255, 128, 0, 255, 0, 0};
    EXPECT_EQ(bytes, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
}

// The output is preloaded with 1, 2, 3 to prove that a failed encode clears it for every format
// instead of leaving old bytes.
TEST(ImageEncoder, EmptyImagesEncodeToNothing) {
    PixelImage empty;
    std::vector<uint8_t> bytes{1, 2, 3};
    for (ImageFormat f : {ImageFormat::kPng, ImageFormat::kJpeg, ImageFormat::kBmp}) {
        EXPECT_FALSE(encode_image_bytes(f, empty, bytes));
        EXPECT_TRUE(bytes.empty());
    }
}

// Bytes 1 to 3 of a PNG spell "PNG"; a JPEG begins with the FF D8 start marker and ends with the
// FF D9 end marker.
TEST(ImageEncoder, JpegAndPngStreamsCarryTheirSignatures) {
    PixelImage image = make_image(3, 1, {0x102030FF, 0x405060FF, 0x708090FF});
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(encode_png(image, png));
    ASSERT_TRUE(encode_jpeg(image, jpeg));
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    ASSERT_GT(jpeg.size(), 4u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    EXPECT_EQ(jpeg[jpeg.size() - 2], 0xFF);
    EXPECT_EQ(jpeg[jpeg.size() - 1], 0xD9);
}

// Saving an empty image fails and must not touch the existing file. A later successful save of a 1
// x 1 image gives 58 bytes: 54 header bytes plus one 3-byte pixel padded to 4.
TEST(ImageEncoder, AFailedSaveKeepsTheOldFileAndLeavesNoTemporaryBehind) {
    fs::path dir = temp_dir();
    fs::path target = dir / "keep.bmp";
    { std::ofstream(target, std::ios::binary) << "old picture"; }
    PixelImage empty;
    EXPECT_FALSE(encode_image(RtString(target.string()), empty));
    std::vector<uint8_t> old = read_all(target);
    EXPECT_EQ(std::string(old.begin(), old.end()), "old picture");

    PixelImage image = make_image(1, 1, {0x11223344});
    EXPECT_TRUE(encode_image(RtString(target.string()), image));
    std::vector<uint8_t> now = read_all(target);
    ASSERT_EQ(now.size(), 58u);
    EXPECT_EQ(now[0], 'B');
    // The folder holds only the target afterwards, so no temporary file written during either save
    // is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    fs::remove_all(dir);
}

TEST(ImageEncoder, MemoryFileNamesAndUnwritablePlacesFail) {
    PixelImage image = make_image(1, 1, {0x11223344});
    EXPECT_FALSE(encode_image("mem://  1234.    10", image));
    EXPECT_FALSE(encode_image("mem://  1234.    10.jpg", image));
    EXPECT_FALSE(encode_image("/nonexistent-folder-qnb/x.png", image));
}

// The name mixes the native path with backslash separators; the file must appear in the sub
// folder. Byte 1 being 'P' shows that the upper-case .PNG ending still chose PNG.
TEST(ImageEncoder, BackslashesInNamesAreFolderSeparators) {
    fs::path dir = temp_dir();
    fs::create_directories(dir / "sub");
    PixelImage image = make_image(1, 1, {0x112233FF});
    std::string name = dir.string() + "\\sub\\pic.PNG";
    ASSERT_TRUE(encode_image(RtString(name), image));
    std::vector<uint8_t> bytes = read_all(dir / "sub" / "pic.PNG");
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[1], 'P');
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qnb
