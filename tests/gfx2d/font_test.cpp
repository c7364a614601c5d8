// Fonts: loading, the built-in fallback, printing and measuring, read back from the window.

#include <cstdio>
#include <filesystem>
#include <string>

#include "draw_fixture.h"
#include "runtime/core/last_error.h"
#include "runtime/gfx2d/builtin_font.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/texture_gl.h"
#include "support/temp_folder.h"
#include "runtime/os/processes.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

class Fonts : public DrawTest {
protected:
    void TearDown() override {
        for (int n = 0; n < kFontCount; ++n) free_sprite(font_sprite_id(n));
        for (const std::string& f : files_) std::remove(f.c_str());
        DrawTest::TearDown();
    }

    // Writes a 128 x 64 font picture (8 x 8 cells) as PNG (or BMP, where transparent pixels
    // become the colour key): glyph 'A' inked in columns 1..3, glyph 'j' in column 2,
    // everything else transparent.
    std::string write_font_png(bool as_bmp = false, const std::string& at = "") {
        PixelImage p;
        p.resize(128, 64);
        std::fill(p.pixels.begin(), p.pixels.end(), 0);
        auto ink = [&](int glyph, int x0, int x1, uint8_t r, uint8_t g, uint8_t b) {
            for (int y = 0; y < 8; ++y)
                for (int x = x0; x <= x1; ++x) {
                    uint8_t* px = p.at((glyph % 16) * 8 + x, (glyph / 16) * 8 + y);
                    px[0] = r; px[1] = g; px[2] = b; px[3] = 255;
                }
        };
        ink('A', 1, 3, 255, 0, 0);
        ink('j', 2, 2, 0, 255, 0);
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(as_bmp ? encode_bmp(p, bytes) : encode_png(p, bytes));
        const std::string path =
            at.empty() ? "/tmp/qnb_font_test_" + std::to_string(qnb::os::current_process_id()) + (as_bmp ? ".bmp" : ".png") : at;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        files_.push_back(path);
        return path;
    }

    std::vector<std::string> files_;
};

TEST_F(Fonts, LoadedFontMeasuresAndPrintsProportionally) {
    const std::string path = write_font_png();
    clear_last_error();
    load_font(RtString(path), 3);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(current_font(), 3);
    int32_t cw = 0, ch = 0;
    get_font_size(cw, ch);
    EXPECT_EQ(cw, 8);
    EXPECT_EQ(ch, 8);
    EXPECT_EQ(text_width("A", true), 4);    // columns 1..3 plus one spacing column
    EXPECT_EQ(text_width("A A", true), 4 + 2 + 4);  // the space is as wide as "j" (1 + 1)
    EXPECT_EQ(text_width("A A", false), 24);
    // Proportional: the glyph's ink starts at the pen, the next glyph 4 pixels on.
    print_text("AA", 10, 5, true);
    for (int x : {10, 11, 12, 14, 15, 16}) EXPECT_EQ(pixel(x, 8), (Rgba{255, 0, 0, 255})) << x;
    for (int x : {9, 13, 17}) EXPECT_EQ(pixel(x, 8), (Rgba{0, 0, 0, 255})) << x;
    EXPECT_EQ(pixel(10, 4), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(10, 12), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(10, 13), (Rgba{0, 0, 0, 255}));
    // Fixed: whole cells, so the ink sits one column into each.
    clear(0, 0, 0);
    print_text("AA", 10.5, 20, false);  // x rounds up to 11
    for (int x : {12, 13, 14, 20, 21, 22}) EXPECT_EQ(pixel(x, 22), (Rgba{255, 0, 0, 255})) << x;
    for (int x : {11, 15, 19, 23}) EXPECT_EQ(pixel(x, 22), (Rgba{0, 0, 0, 255})) << x;
    // Byte 128 of a 128-glyph font is glyph 0 and ends the text.
    EXPECT_EQ(text_width("A\xC1", true), 8);  // 0xC1 = 'A' + 128
}

TEST_F(Fonts, BmpFontsTakeTheColourKeyAsBackground) {
    const std::string path = write_font_png(true);
    clear_last_error();
    load_font(RtString(path), 4);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(text_width("A", true), 4);
    EXPECT_EQ(text_width("B", true), 8);  // blank cell
    print_text("A", 0, 0, true);
    EXPECT_EQ(pixel(0, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(3, 3), (Rgba{0, 0, 0, 255}));  // keyed background: dropped
}

TEST_F(Fonts, DefaultFontIsTheFirstFileFound) {
    const std::string dir = qnb::test::make_temp_folder("qnb_default_font_");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // Without any file the built-in font stays and no error is reported.
    prepare_font_slot(0);
    set_font(0);
    clear_last_error();
    load_default_font();
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(text_width("A", true), 8);
    // "smalfont.bmp" is the last name tried and is found.
    write_font_png(true, dir + "/smalfont.bmp");
    load_default_font();
    EXPECT_EQ(current_font(), 0);
    EXPECT_EQ(text_width("A", true), 4);
    std::filesystem::current_path(old_dir);
    std::remove((dir + "/smalfont.bmp").c_str());
    files_.clear();
    std::filesystem::remove(dir);
}

TEST_F(Fonts, FailedLoadLeavesTheBuiltinFont) {
    clear_last_error();
    load_font("/nonexistent/font.png", 2);
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(current_font(), 2);
    int32_t cw = 0, ch = 0;
    get_font_size(cw, ch);
    EXPECT_EQ(cw, 8);
    EXPECT_EQ(ch, 8);
    EXPECT_EQ(text_width("ab", true), 16);  // every built-in glyph is a whole cell
    // "T" prints its top bar in white on row 1 of the cell, outlined in dark grey.
    print_text("T", 0, 0, false);
    EXPECT_EQ(pixel(1, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(5, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(3, 5), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(0, 1), (Rgba{8, 8, 8, 255}));
    EXPECT_EQ(pixel(1, 4), (Rgba{0, 0, 0, 255}));  // clear texels are dropped by the alpha test
}

TEST_F(Fonts, IndexRulesAndFreeFonts) {
    clear_last_error();
    build_builtin_font(0);
    set_font(0);
    EXPECT_EQ(find_free_font(), 31);  // only font 0 loaded
    set_font(32);
    EXPECT_EQ(last_error().code, 7u);
    EXPECT_EQ(current_font(), 0);
    clear_last_error();
    load_font("whatever.png", -1);
    EXPECT_EQ(last_error().code, 7u);
    load_font("whatever.png", 40);
    EXPECT_EQ(current_font(), 0);  // nothing else was touched
    EXPECT_TRUE(sprite(font_sprite_id(0)).width == 128);
    build_builtin_font(31);
    EXPECT_EQ(find_free_font(), 30);
    // An empty name empties the font; printing with it then draws nothing.
    load_font("", 31);
    EXPECT_EQ(find_free_font(), 31);
    set_font(31);
    print_text("T", 0, 0, false);
    for (int32_t c : snapshot()) ASSERT_EQ(c, 0);
    int32_t cw = -1, ch = -1;
    get_font_size(cw, ch);
    EXPECT_EQ(cw, 0);
    EXPECT_EQ(ch, 0);
}

TEST_F(Fonts, VeryLongTextsPrintTheirStart) {
    build_builtin_font(0);
    set_font(0);
    std::string text(100000, '_');
    text[0] = 'T';
    print_text(RtString(text), 0, 0, false);
    EXPECT_EQ(pixel(1, 1), (Rgba{255, 255, 255, 255}));  // the T's bar
    EXPECT_EQ(pixel(9, 6), (Rgba{255, 255, 255, 255}));  // the first underscore
    EXPECT_EQ(text_width(RtString(text), false), 800000);
}

TEST_F(Fonts, TextIsOneStripWithoutSeams) {
    build_builtin_font(0);
    set_font(0);
    // A run of full-cell glyphs: "_" has its bar on the bottom dot row across columns 1..5.
    print_text("____", 0, 0, false);
    for (int x = 0; x < 32; ++x) {
        // Dots in cell columns 1..5, outline in 0 and 6, column 7 clear.
        const int c = x % 8;
        EXPECT_EQ(pixel(x, 6).r, c >= 1 && c <= 5 ? 255 : (c == 7 ? 0 : 8)) << x;
    }
    EXPECT_EQ(pixel(33, 6), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qnb
