// Damaged picture files of every format: each decode either fails with an empty image or gives
// a consistent one. Run under the sanitizers, this also proves no read or write goes astray.
#include <gtest/gtest.h>

#include <random>

#include "image_fixtures.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"

namespace qnb {
namespace {

// Builds one valid file for each decoder path: a 19 x 13 image encoded as PNG, baseline JPEG and
// 24-bit BMP, plus a progressive grey JPEG and a top-down 4-bit paletted BMP from the fixtures.
// Each is paired with a name that is passed to the decoder.
std::vector<std::pair<const char*, std::vector<uint8_t>>> sample_files() {
    PixelImage image;
    image.resize(19, 13);
    // Multiplying by 37 and adding i >> 5 makes neighbouring bytes differ, so each encoder has
    // varied data to store.
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = uint8_t(i * 37 + (i >> 5));
    std::vector<uint8_t> png, jpeg, bmp;
    encode_png(image, png);
    encode_jpeg(image, jpeg);
    encode_bmp(image, bmp);
    fixtures::BmpSpec paletted;
    paletted.width = 9;
    // Negative height stores the rows top-down. Nine 4-bit pixels take 5 bytes per row, and
    // make_bmp pads each row to a stride of ((9 * 4 + 31) / 32) * 4 = 8 bytes.
    paletted.height = -5;
    paletted.bits = 4;
    paletted.palette = {0x123456, 0x654321, 0xABCDEF};
    for (int r = 0; r < 5; ++r) paletted.file_rows.push_back({0x01, 0x20, 0x12, 0x21, 0xF0});
    std::vector<uint8_t> progressive = fixtures::make_jpeg(19, 13, 1, std::vector<uint8_t>(19 * 13, 99), true);
    return {{"png", png}, {"jpeg", jpeg}, {"progressive jpeg", progressive}, {"bmp", bmp},
            {"4-bit bmp", fixtures::make_bmp(paletted)}};
}

TEST(ImageCorruption, MutatedFilesNeverYieldAnInconsistentImage) {
    // A fixed seed makes every run apply the same mutations, so a failure reproduces from the
    // round number printed with it.
    std::mt19937 random(20261212);
    for (const auto& [name, original] : sample_files()) {
        ASSERT_FALSE(original.empty()) << name;
        int decoded = 0, refused = 0;
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> file = original;
            // Between 1 and 6 bytes at random positions are overwritten with random values.
            const int changes = 1 + int(random() % 6);
            for (int c = 0; c < changes; ++c) file[random() % file.size()] = uint8_t(random());
            // Every fourth round also truncates the mutated file to a random length below its
            // size, which can be zero; the next round starts again from a fresh copy of the
            // original.
            if (round % 4 == 0) file.resize(random() % file.size());
            PixelImage image;
            const bool ok = decode_image_bytes(file.data(), file.size(), image, 0x8000FF, name);
            ok ? ++decoded : ++refused;
            if (ok) {
                ASSERT_GT(image.width, 0) << name << " round " << round;
                ASSERT_GT(image.height, 0) << name << " round " << round;
                // A success must give a tightly packed RGBA buffer; for an undamaged 19 x 13 file
                // that is 988 bytes.
                ASSERT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 4) << name;
            } else {
                // A refusal must leave both the dimensions and the pixel buffer empty, not a
                // partly filled image.
                ASSERT_TRUE(image.empty()) << name << " round " << round;
                ASSERT_TRUE(image.pixels.empty()) << name << " round " << round;
            }
        }
        // Both outcomes occur, so the checks above really ran on each.
        EXPECT_GT(decoded, 0) << name;
        EXPECT_GT(refused, 0) << name;
    }
}

}  // namespace
}  // namespace qnb
