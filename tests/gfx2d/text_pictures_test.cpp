// Text pictures: the one-to-one check, composing a line, the cache's bounds, and (on a window)
// that a text printed from its picture shows exactly what its glyphs showed.
#include "runtime/gfx2d/text_pictures.h"


#include <cstdio>
#include <fstream>
#include <string>

#include "draw_fixture.h"
#include "runtime/gfx2d/builtin_font.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/os/processes.h"

namespace qnb {
namespace {

using testing::DrawTest;

// A 2-glyph strip as text_layout makes it: glyph cells of `width` from x = 0, texel columns from
// `s_texel`, rows 8..15 of a 64 x 32 texture.
std::vector<TextVertex> strip_of(float width, float s_texel, float second_s_texel) {
    std::vector<TextVertex> strip;
    float pen = 0;
    for (float s : {s_texel, second_s_texel}) {
        const float s0 = s / 64.0f, s1 = (s + width) / 64.0f, tb = 8.0f / 32.0f, tt = 16.0f / 32.0f;
        strip.push_back({pen, 8, 0, s0, tb});
        strip.push_back({pen, 0, 0, s0, tt});
        strip.push_back({pen + width, 8, 0, s1, tb});
        strip.push_back({pen + width, 0, 0, s1, tt});
        pen += width;
    }
    return strip;
}

TEST(TextPictureLayout, GlyphsThatCopyTexelsOneToOneAreAccepted) {
    LineLayout layout;
    ASSERT_TRUE(one_to_one_layout(strip_of(6, 12, 30), 64, 32, layout));
    EXPECT_EQ(layout.width, 12);
    EXPECT_EQ(layout.height, 8);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    EXPECT_EQ(layout.glyphs[1].line_x, 6);
    EXPECT_EQ(layout.glyphs[1].font_x, 30);
    EXPECT_EQ(layout.glyphs[1].font_y, 8);
    // A glyph whose texels do not start on a texel edge, or that is stretched, is refused.
    EXPECT_FALSE(one_to_one_layout(strip_of(6, 12.5f, 30), 64, 32, layout));
    std::vector<TextVertex> stretched = strip_of(6, 12, 30);
    stretched[6].x = stretched[7].x = 13;  // 7 pixels wide from 6 texels
    EXPECT_FALSE(one_to_one_layout(stretched, 64, 32, layout));
    EXPECT_FALSE(one_to_one_layout({}, 64, 32, layout));
}

TEST(TextPictureLayout, ComposeCopiesEachGlyphsTexelsAndRefusesWhatLiesOutside) {
    // Font texels numbered by position: R = column, G = row.
    std::vector<uint8_t> font(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &font[(size_t(y) * 64 + x) * 4];
            p[0] = uint8_t(x); p[1] = uint8_t(y); p[2] = 7; p[3] = 255;
        }
    LineLayout layout;
    ASSERT_TRUE(one_to_one_layout(strip_of(6, 12, 30), 64, 32, layout));
    TextureBuffer line;
    ASSERT_TRUE(compose_line(font, 64, 32, layout, 2048, line));
    EXPECT_EQ(line.width, 12);
    EXPECT_EQ(line.height, 8);
    EXPECT_EQ(line.at(0, 0)[0], 12);
    EXPECT_EQ(line.at(0, 0)[1], 8);
    EXPECT_EQ(line.at(7, 7)[0], 31);
    EXPECT_EQ(line.at(7, 7)[1], 15);
    // Texels beyond the font, or a line wider than allowed, give no picture.
    layout.glyphs[1].font_x = 60;
    EXPECT_FALSE(compose_line(font, 64, 32, layout, 2048, line));
    ASSERT_TRUE(one_to_one_layout(strip_of(6, 12, 30), 64, 32, layout));
    EXPECT_FALSE(compose_line(font, 64, 32, layout, 10, line));
    EXPECT_FALSE(compose_line(std::vector<uint8_t>(10), 64, 32, layout, 2048, line));
}

TEST(TextPictureCache, OnlyTextsPrintedTwiceAndTheMostRecentStay) {
    TextPictureCache cache;
    const TextKey a{1, false, "a"};
    EXPECT_FALSE(cache.printed_before(a));
    EXPECT_TRUE(cache.printed_before(a));
    EXPECT_FALSE(cache.printed_before(TextKey{1, true, "a"}));  // proportional is another text
    const size_t most = TextPictureCache::kMaxPictures;
    for (size_t n = 0; n < most + 10; ++n) cache.insert(TextKey{1, false, std::to_string(n)}, {9, int32_t(n), 0, 8, 8});
    EXPECT_EQ(cache.size(), most);
    EXPECT_EQ(cache.find(TextKey{1, false, "9"}), nullptr);  // the oldest went first
    ASSERT_NE(cache.find(TextKey{1, false, "10"}), nullptr);
    EXPECT_EQ(cache.find(TextKey{1, false, "10"})->x, 10);
    // Using a picture keeps it: "10" was just used, so the next arrival pushes out "11".
    cache.insert(TextKey{1, false, "new"}, {9, 0, 0, 8, 8});
    EXPECT_NE(cache.find(TextKey{1, false, "10"}), nullptr);
    EXPECT_EQ(cache.find(TextKey{1, false, "11"}), nullptr);
    // A font's pictures go with it; the others stay.
    cache.insert(TextKey{2, false, "other font"}, {9, 0, 0, 8, 8});
    cache.forget_font(1);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(TextKey{2, false, "other font"}), nullptr);
    // A sheet that grows drops the pictures but not which texts were printed.
    cache.clear_pictures();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_TRUE(cache.printed_before(a));
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.printed_before(a));  // forgotten as well
}

TEST(TextPictureSheet, GrowsOnlyAsFarAsThePicturesNeed) {
    struct Case {
        SheetSize now;
        int32_t w, h, max_side;
        SheetSize next;
    };
    const Case cases[] = {
        {{0, 0}, 30, 8, 1024, {64, 16}},          // the first picture: the smallest sheet
        {{0, 0}, 300, 16, 1024, {512, 16}},       // wide enough for a long first text
        {{64, 16}, 40, 8, 1024, {64, 32}},        // full at the same width: twice as high
        {{64, 32}, 200, 8, 1024, {256, 32}},      // a wider text widens it and keeps the height
        {{64, 16}, 100, 40, 1024, {128, 64}},     // a taller one raises it to fit
        {{1024, 512}, 1000, 8, 1024, {1024, 1024}},
        {{1024, 1024}, 8, 8, 1024, {1024, 1024}}, // at the largest size: the same (start afresh)
        {{256, 64}, 8, 8, 256, {256, 64 * 2}},
        {{64, 16}, 1025, 8, 1024, {0, 0}},        // never fits
        {{64, 16}, 8, 0, 1024, {0, 0}},
        {{0, 0}, 8, 8, 0, {0, 0}},                // no context: no size at all
    };
    for (const Case& c : cases) {
        const SheetSize next = grown_sheet(c.now, c.w, c.h, c.max_side);
        EXPECT_EQ(next, c.next) << c.now.width << "x" << c.now.height << " + " << c.w << "x" << c.h << " -> "
                                << next.width << "x" << next.height;
    }
}

TEST(TextPictureSheet, PicturesShareRowsOfTheirHeightUntilTheSheetIsFull) {
    ShelfPacker packer(64, 32);
    int32_t x = -1, y = -1;
    ASSERT_TRUE(packer.place(40, 8, &x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(packer.place(24, 8, &x, &y));  // beside it, in the same row
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(packer.place(10, 16, &x, &y));  // another height: a new row
    EXPECT_EQ(y, 8);
    ASSERT_TRUE(packer.place(1, 8, &x, &y));    // the first row is full: a new one
    EXPECT_EQ(y, 24);
    EXPECT_FALSE(packer.place(60, 16, &x, &y));  // no row has room, and no room for a row
    EXPECT_FALSE(packer.place(65, 8, &x, &y));
    EXPECT_FALSE(packer.place(0, 8, &x, &y));
    packer.reset();
    ASSERT_TRUE(packer.place(64, 32, &x, &y));
    EXPECT_EQ(y, 0);
}

// Printed a second time, a text draws from its picture; the pixels must be those of its glyphs.
class TextPicturesOnScreen : public DrawTest {
protected:
    void TearDown() override {
        for (int n = 0; n < 3; ++n) free_sprite(font_sprite_id(n));
        DrawTest::TearDown();
    }
    // Font n loaded from a picture (measured, so proportional widths vary), of the built-in
    // design placed in a picture `width` wide.
    static void load_font_picture(int32_t n, int width) {
        PixelImage design, picture;
        draw_builtin_font(design);
        picture.resize(width, design.height);
        std::fill(picture.pixels.begin(), picture.pixels.end(), 0);
        for (int y = 0; y < design.height; ++y)
            for (int x = 0; x < std::min(width, design.width); ++x)
                std::copy_n(design.at(x, y), 4, picture.at(x, y));
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(encode_png(picture, bytes));
        const std::string path = "/tmp/qnb_text_pictures_" + std::to_string(qnb::os::current_process_id()) + ".png";
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        load_font(RtString(path), n);
        std::remove(path.c_str());
    }
    // The window after printing the texts once on a black window.
    std::vector<int32_t> printed(const std::function<void()>& texts) {
        clear(0, 0, 0);
        texts();
        return snapshot();
    }
};

TEST_F(TextPicturesOnScreen, APicturedTextShowsWhatItsGlyphsShowed) {
    build_builtin_font(0);
    load_font_picture(1, 128);
    load_font_picture(2, 130);  // cells of 8 pixels from 8.125 texels: never pictured
    auto texts = [] {
        set_font(0);
        set_alpha_mode(0);
        print_text("Fixed 0123", 0.4, 0, false);
        set_font(1);
        set_alpha_mode(-0.5);
        print_text("Prop. lily Wig", -3, 9, true);
        set_alpha_mode(0.7);
        print_text("Fixed in 1", 2, 18, false);
        set_font(2);
        set_alpha_mode(0);
        print_text("odd font", 1, 27, false);
        set_font(0);
        print_text("ends\x80here", 1.5, 36.7, false);
    };
    const std::vector<int32_t> glyphs = printed(texts);
    const std::vector<int32_t> pictures = printed(texts);
    const std::vector<int32_t> again = printed(texts);
    int lit = 0;
    for (int32_t c : glyphs) lit += c != 0;
    EXPECT_GT(lit, 300);
    EXPECT_EQ(pictures, glyphs);
    EXPECT_EQ(again, glyphs);
}

TEST_F(TextPicturesOnScreen, AFontLoadedAgainIsNotShownFromOldPictures) {
    load_font_picture(1, 128);
    set_font(1);
    print_text("same", 0, 0, false);
    print_text("same", 0, 0, false);  // pictured from here on
    const std::vector<int32_t> first = printed([] { print_text("same", 0, 0, false); });
    // Font 1 again, now a blank picture: the text must disappear, not come from its picture.
    PixelImage blank;
    blank.resize(128, 64);
    std::fill(blank.pixels.begin(), blank.pixels.end(), 0);
    ASSERT_TRUE(upload_sprite(font_sprite_id(1), blank, false));
    const std::vector<int32_t> after = printed([] { print_text("same", 0, 0, false); });
    for (int32_t c : after) ASSERT_EQ(c, 0);
    EXPECT_NE(first, after);
}

// More long texts than the shared sheet holds: it starts afresh while draws from it are still
// queued, and every text must still show as its glyphs do, in order.
TEST_F(TextPicturesOnScreen, AFullSheetStartsAfreshWithoutLosingQueuedTexts) {
    load_font_picture(1, 128);
    load_font_picture(2, 128);  // the same design in another slot: its texts print as glyphs
    std::vector<std::string> texts;
    for (int i = 0; i < 200; ++i) texts.push_back(std::to_string(i * 7919) + std::string(120, char('A' + i % 26)));
    // Six of the first texts show, one per row; the rest print below the window.
    auto print_all = [&] {
        for (size_t i = 0; i < texts.size(); ++i) {
            const bool shown = i % 10 == 0 && i < 60;
            print_text(RtString(texts[i]), 0, shown ? double(i / 10) * 8 : 100.0, false);
        }
    };
    set_font(2);
    const std::vector<int32_t> glyphs = printed(print_all);
    set_font(1);
    print_all();  // remembered
    const std::vector<int32_t> pictured = printed(print_all);  // 200 pictures of 1000 x 8: two sheets' worth
    EXPECT_EQ(pictured, glyphs);
}

}  // namespace
}  // namespace qnb
