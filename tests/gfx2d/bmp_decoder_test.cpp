// The BMP decoder: every depth and header, row order, colour key, and hostile files.
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "runtime/gfx2d/image_decoder.h"

namespace qnb {
namespace {

using fixtures::BmpSpec;
using fixtures::make_bmp;

// Pixels as 0xRRGGBBAA, rows top to bottom.
std::vector<uint32_t> rgba(const PixelImage& image) {
    // Packs RGBA bytes into 0xRRGGBBAA. It stops at width * height pixels or at the last whole
    // 4-byte group, whichever comes first.
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 3 < image.pixels.size() && out.size() < size_t(image.width) * image.height; i += 4) {
        const uint8_t* p = &image.pixels[i];
        out.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    }
    return out;
}

// The 3 x 2 picture every case encodes: red green blue over white black grey.
const std::vector<uint32_t> kPicture = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF,
                                        0xFFFFFFFF, 0x000000FF, 0x808080FF};
// The picture's six colours as 0xRRGGBB, in the order palettes use. Index 0..2 is the top row,
// 3..5 the bottom.
const std::vector<uint32_t> kSixColours = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};

// Writes each colour in BMP byte order (blue, green, red). With pad_byte it adds a fourth byte, as
// 32-bit rows need.
std::vector<uint8_t> bgr(std::initializer_list<uint32_t> colours, bool pad_byte) {
    std::vector<uint8_t> row;
    for (uint32_t c : colours) {
        row.push_back(uint8_t(c));
        row.push_back(uint8_t(c >> 8));
        row.push_back(uint8_t(c >> 16));
        if (pad_byte) row.push_back(0x77);  // ignored fourth byte
    }
    return row;
}

// Writes each value as two little-endian bytes, the form of 16-bit BMP pixels.
std::vector<uint8_t> le16(std::initializer_list<uint16_t> values) {
    std::vector<uint8_t> row;
    for (uint16_t v : values) {
        row.push_back(uint8_t(v));
        row.push_back(uint8_t(v >> 8));
    }
    return row;
}

struct DepthCase {
    const char* name;
    BmpSpec spec;
    std::vector<uint32_t> expected;
};

// A positive height means bottom-up storage. file_rows[0] is therefore the image's bottom row
// (white, black, grey), which comes second in kPicture.
std::vector<DepthCase> depth_cases() {
    std::vector<DepthCase> cases;
    BmpSpec s;
    s.width = 3;
    s.height = 2;

    BmpSpec b24 = s;
    b24.file_rows = {bgr({0xFFFFFF, 0x000000, 0x808080}, false), bgr({0xFF0000, 0x00FF00, 0x0000FF}, false)};
    cases.push_back({"24 bit", b24, kPicture});

    // A negative height stores rows top-down, so the rows are swapped to put red, green, blue
    // first in the file. The decoded result must not change.
    BmpSpec top_down = b24;
    top_down.height = -2;
    std::swap(top_down.file_rows[0], top_down.file_rows[1]);
    cases.push_back({"24 bit top-down", top_down, kPicture});

    BmpSpec b32 = s;
    b32.bits = 32;
    b32.file_rows = {bgr({0xFFFFFF, 0x000000, 0x808080}, true), bgr({0xFF0000, 0x00FF00, 0x0000FF}, true)};
    cases.push_back({"32 bit", b32, kPicture});

    BmpSpec b16 = s;
    b16.bits = 16;  // 5-5-5; grey 16/31 expands to 131
    b16.file_rows = {le16({0x7FFF, 0x0000, 0x4210}), le16({0x7C00, 0x03E0, 0x001F})};
    cases.push_back({"16 bit", b16,
                     {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x000000FF, 0x838383FF}});

    BmpSpec b565 = s;
    b565.bits = 16;
    b565.compression = 3;
    b565.masks = {0xF800, 0x07E0, 0x001F};
    // With 5-6-5 masks, 0x8410 gives red and blue 16 of 31 (0x83) but green 32 of 63. That makes
    // green 129 (0x81), hence 0x838183 below.
    b565.file_rows = {le16({0xFFFF, 0x0000, 0x8410}), le16({0xF800, 0x07E0, 0x001F})};
    cases.push_back({"16 bit 5-6-5 bit fields", b565,
                     {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF, 0x000000FF, 0x838183FF}});

    BmpSpec b8 = s;
    b8.bits = 8;
    b8.palette = kSixColours;
    // Palette indices 3, 4, 5 (white, black, grey) form the bottom row stored first; 0, 1, 2 form
    // the top.
    b8.file_rows = {{3, 4, 5}, {0, 1, 2}};
    cases.push_back({"8 bit", b8, kPicture});

    BmpSpec core8 = b8;
    core8.core_header = true;
    // A core header has no colour-count field, so an 8-bit core file carries the full 256-entry
    // palette. The six used entries stay first.
    core8.palette.resize(256, 0);
    cases.push_back({"8 bit core header", core8, kPicture});

    BmpSpec core24 = b24;
    core24.core_header = true;
    cases.push_back({"24 bit core header", core24, kPicture});

    BmpSpec b4 = s;
    b4.bits = 4;
    b4.palette = kSixColours;
    // Two pixels per byte, high nibble first: 0x34, 0x50 give 3, 4, 5, and the final low nibble is
    // unused.
    b4.file_rows = {{0x34, 0x50}, {0x01, 0x20}};
    cases.push_back({"4 bit", b4, kPicture});

    BmpSpec b1 = s;
    b1.bits = 1;
    b1.palette = {0x000000, 0xFFFFFF};
    // One pixel per bit, most significant bit first. The bottom row 0, 1, 0 reads black, white,
    // black, and the top row 1, 0, 1 reads white, black, white.
    b1.file_rows = {{0b01000000}, {0b10100000}};
    cases.push_back({"1 bit", b1,
                     {0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF, 0xFFFFFFFF, 0x000000FF}});
    return cases;
}

TEST(BmpDecoder, EveryDepthAndHeaderDecodesToRowsTopToBottom) {
    for (const DepthCase& c : depth_cases()) {
        std::vector<uint8_t> file = make_bmp(c.spec);
        PixelImage image;
        // A key of -1 disables colour keying.
        ASSERT_TRUE(decode_bmp(file.data(), file.size(), image, -1)) << c.name;
        EXPECT_EQ(image.width, 3) << c.name;
        EXPECT_EQ(image.height, 2) << c.name;
        // No case takes alpha from the file. This includes 32 bits, whose fourth byte (0x77) is
        // ignored, giving opaque pixels.
        EXPECT_FALSE(image.alpha_from_file) << c.name;
        EXPECT_EQ(rgba(image), c.expected) << c.name;
    }
}

TEST(BmpDecoder, PixelsEqualToTheColourKeyBecomeTransparentBlack) {
    BmpSpec s;
    s.width = 2;
    s.height = 1;
    s.file_rows = {bgr({0x8000FF, 0x8001FF}, false)};  // 0xRRGGBB: R 128 G 0 B 255; near miss
    std::vector<uint8_t> file = make_bmp(s);
    // Only the exact key turns a pixel into 0x00000000. The near miss and the byte-swapped value
    // 0x0080FF both leave pixels opaque.
    struct Case { int32_t key; std::vector<uint32_t> expected; };
    // The key is R + G*256 + B*65536: R 128, G 0, B 255 is 0xFF0080.
    for (const Case& c : {Case{0xFF0080, {0x00000000, 0x8001FFFF}},
                          Case{-1, {0x8000FFFF, 0x8001FFFF}},
                          Case{0x0080FF, {0x8000FFFF, 0x8001FFFF}}}) {
        PixelImage image;
        ASSERT_TRUE(decode_bmp(file.data(), file.size(), image, c.key));
        EXPECT_EQ(rgba(image), c.expected) << c.key;
    }
}

TEST(BmpDecoder, IndicesBeyondThePaletteReadAsBlack) {
    BmpSpec s;
    s.width = 3;
    s.height = 1;
    s.bits = 8;
    s.palette = {0x112233, 0x445566};
    // Index 200 is past the two-entry palette and decodes as opaque black rather than failing.
    s.file_rows = {{1, 200, 0}};
    std::vector<uint8_t> file = make_bmp(s);
    PixelImage image;
    ASSERT_TRUE(decode_bmp(file.data(), file.size(), image, -1));
    EXPECT_EQ(rgba(image), (std::vector<uint32_t>{0x445566FF, 0x000000FF, 0x112233FF}));
}

TEST(BmpDecoder, HostileFilesFailAndLeaveTheImageEmpty) {
    BmpSpec good;
    good.width = 3;
    good.height = 2;
    good.file_rows = {bgr({1, 2, 3}, false), bgr({4, 5, 6}, false)};

    std::vector<std::pair<const char*, std::vector<uint8_t>>> files;
    // Each hostile file starts as a copy of the decodable `good` spec and differs in the single
    // change applied.
    auto with = [&](const char* name, auto change) {
        BmpSpec s = good;
        change(s);
        files.emplace_back(name, make_bmp(s));
    };
    with("run-length compressed", [](BmpSpec& s) { s.compression = 1; });
    with("embedded JPEG", [](BmpSpec& s) { s.compression = 4; });
    // Bit fields are refused on 24 bits, although the 16-bit case above accepts them.
    with("bit fields on 24 bits", [](BmpSpec& s) { s.compression = 3; });
    with("2 bits per pixel", [](BmpSpec& s) { s.bits = 2; });
    with("zero width", [](BmpSpec& s) { s.width = 0; });
    with("negative width", [](BmpSpec& s) { s.width = -3; });
    // Absurd sizes come with no pixel data at all: the size check must come before any allocation.
    with("huge width", [](BmpSpec& s) { s.width = 0x7FFFFFFF; s.file_rows.clear(); });
    with("huge area", [](BmpSpec& s) { s.height = 30000; s.width = 30000; s.file_rows.clear(); });
    // The negation of INT32_MIN does not fit in int32_t, so this height cannot be read as a
    // top-down height of 2^31.
    with("most negative height", [](BmpSpec& s) { s.height = INT32_MIN; s.file_rows.clear(); });
    with("rows missing", [](BmpSpec& s) { s.height = 3; });
    // An 8-bit file with no palette at all fails, whereas a short palette only turns the missing
    // indices black.
    with("paletted without palette", [](BmpSpec& s) { s.bits = 8; s.file_rows = {{0, 0, 0}, {0, 0, 0}}; });
    // Pixel-data offset pointing past the end of the file.
    std::vector<uint8_t> far = make_bmp(good);
    // Bytes 10 and 11 are the low half of the file header's little-endian pixel-data offset.
    // Setting them to 0xFF puts the offset at 65535 or more, far past this small file.
    far[10] = 0xFF;
    far[11] = 0xFF;
    files.emplace_back("offset past the end", far);
    std::vector<uint8_t> small_header = make_bmp(good);
    // Byte 14 starts the info header's size field, right after the 14-byte file header.
    small_header[14] = 20;  // header size neither 12 nor at least 40
    files.emplace_back("unknown header size", small_header);

    for (const auto& [name, file] : files) {
        PixelImage image;
        EXPECT_FALSE(decode_bmp(file.data(), file.size(), image, -1)) << name;
        // A failed decode must leave the image with no size and no allocated pixels, not a partly
        // filled buffer.
        EXPECT_TRUE(image.empty()) << name;
        EXPECT_TRUE(image.pixels.empty()) << name;
    }
}

TEST(BmpDecoder, EveryTruncationOfAFileFailsInEveryDecoder) {
    BmpSpec s;
    s.width = 5;
    s.height = 3;
    s.bits = 8;
    s.palette = kSixColours;
    s.file_rows = {{0, 1, 2, 3, 4}, {5, 4, 3, 2, 1}, {0, 0, 0, 0, 0}};
    std::vector<uint8_t> file = make_bmp(s);
    // Every prefix length from 0 up to one byte short of the whole file.
    for (size_t n = 0; n < file.size(); ++n) {
        // A copy of exactly n bytes, so reading past it is caught by the sanitizers.
        std::vector<uint8_t> cut(file.begin(), file.begin() + ptrdiff_t(n));
        PixelImage image;
        // The bytes go through decode_image_bytes with a .bmp name, so this covers the general
        // entry point, not only decode_bmp.
        EXPECT_FALSE(decode_image_bytes(cut.data(), cut.size(), image, -1, "cut.bmp")) << n;
        EXPECT_TRUE(image.empty()) << n;
    }
    PixelImage image;
    // The untruncated file decodes, so each failure above comes from the missing bytes alone.
    EXPECT_TRUE(decode_image_bytes(file.data(), file.size(), image, -1, "whole.bmp"));
}

}  // namespace
}  // namespace qnb
