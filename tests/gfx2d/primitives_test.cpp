// Pixels, lines, rectangles, pixel reads and the alpha modes, read back from the window.
#include "draw_fixture.h"
#include "runtime/gfx2d/primitives.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

using Primitives = DrawTest;

// The set pixels of a snapshot as "x,y" pairs, for compact expectations.
std::vector<std::pair<int, int>> lit(const std::vector<int32_t>& shot, int width) {
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < shot.size(); ++i)
        if (shot[i] != 0) out.push_back({int(i % width), int(i / width)});
    return out;
}

TEST_F(Primitives, RectanglesWithNegativeSizes) {
    struct Case { int x, y, w, h; int x0, y0, x1, y1; };  // filled: x0..x1, y0..y1 inclusive
    const Case cases[] = {
        {10, 10, -3, 2, 8, 10, 10, 11},
        {10, 10, 3, -2, 10, 9, 12, 10},
        {5, 6, 4, 3, 5, 6, 8, 8},
        {20, 20, -1, -1, 20, 20, 20, 20},
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        draw_rect(c.x, c.y, c.w, c.h, 0xFFFFFF);
        std::vector<std::pair<int, int>> want;
        for (int y = c.y0; y <= c.y1; ++y)
            for (int x = c.x0; x <= c.x1; ++x) want.push_back({x, y});
        EXPECT_EQ(lit(snapshot(), kWidth), want) << c.x << "," << c.y << "," << c.w << "," << c.h;
    }
    clear(0, 0, 0);
    draw_rect(3, 3, 0, 5, 0xFFFFFF);  // zero width: nothing
    EXPECT_TRUE(lit(snapshot(), kWidth).empty());
}

TEST_F(Primitives, LinesSetBothEndsAndAPointLineSetsOnePixel) {
    draw_line(7, 9, 7, 9, 0x00FF00);
    EXPECT_EQ(lit(snapshot(), kWidth), (std::vector<std::pair<int, int>>{{7, 9}}));
    clear(0, 0, 0);
    draw_line(2, 4, 6, 4, 0x0000FF);
    std::vector<std::pair<int, int>> want;
    for (int x = 2; x <= 6; ++x) want.push_back({x, 4});
    EXPECT_EQ(lit(snapshot(), kWidth), want);
    EXPECT_EQ(pixel(6, 4), (Rgba{255, 0, 0, 255}));  // red is the low byte
    clear(0, 0, 0);
    draw_line(1, 1, 1, 5, 0xFFFFFF);
    want.clear();
    for (int y = 1; y <= 5; ++y) want.push_back({1, y});
    EXPECT_EQ(lit(snapshot(), kWidth), want);
}

TEST_F(Primitives, ReadPixelReturnsWhatWasDrawnInEveryOrientation) {
    for (int o = 0; o < 4; ++o) {
        clear(0, 0, 0);
        set_orientation(o);
        draw_pixel(5, 9, 0x123456);
        draw_pixel(30, 2, 0xABCDEF);
        EXPECT_EQ(read_pixel(5, 9), 0x123456) << "orientation " << o;
        EXPECT_EQ(read_pixel(30, 2), 0xABCDEF) << "orientation " << o;
        EXPECT_EQ(read_pixel(6, 9), 0) << "orientation " << o;
        EXPECT_EQ(lit(snapshot(), kWidth).size(), 2u) << "orientation " << o;
    }
    // Where orientation 1 puts screen point (5, 9) on the window: column 63 - 9, row 5.
    clear(0, 0, 0);
    set_orientation(1);
    draw_pixel(5, 9, 0xFFFFFF);
    EXPECT_EQ(lit(snapshot(), kWidth), (std::vector<std::pair<int, int>>{{kWidth - 1 - 9, 5}}));
    int32_t x, y, w, h;
    get_viewport(x, y, w, h);
    EXPECT_EQ(w, kHeight);  // the turned display is 48 wide
    EXPECT_EQ(h, kWidth);
    set_orientation(9);  // clamped to 3
    EXPECT_EQ(render_state().orientation, 3);
    EXPECT_EQ(read_pixel(-1, 0), 0);
    EXPECT_EQ(read_pixel(1000, 0), 0);
}

TEST_F(Primitives, ViewportMovesTheOriginAndClips) {
    set_viewport(10, 5, 20, 10);
    draw_rect(0, 0, 100, 100, 0xFFFFFF);
    const auto on = lit(snapshot(), kWidth);
    ASSERT_EQ(on.size(), 200u);
    EXPECT_EQ(on.front(), (std::pair<int, int>{10, 5}));
    EXPECT_EQ(on.back(), (std::pair<int, int>{29, 14}));
    double dx, dy, dw, dh;
    get_viewport(dx, dy, dw, dh);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dw, 20);
    set_viewport(3, 3, 0, 10);  // a size of 0 means the whole target
    int32_t x, y, w, h;
    get_viewport(x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
}

TEST_F(Primitives, AlphaModes) {
    struct Case { double mode; Rgba background; int32_t colour; Rgba want; };
    const Case cases[] = {
        {0.5, {0, 0, 100, 255}, 0xFFFFFF, {127, 127, 227, 255}},  // additive at half
        {-0.5, {0, 0, 100, 255}, 0x0000C8, {100, 0, 50, 255}},    // normal blending at half
        {-2.0, {0, 0, 100, 255}, 0x0000C8, {200, 0, 0, 255}},     // normal at full level
        {0.0, {0, 0, 100, 255}, 0x0000C8, {200, 0, 0, 255}},      // blending off
    };
    for (const Case& c : cases) {
        clear(c.background.r, c.background.g, c.background.b);
        set_alpha_mode(c.mode);
        draw_rect(0, 0, 4, 4, c.colour);
        const Rgba got = pixel(1, 1);
        // Blending rounds in the driver: allow one step.
        EXPECT_NEAR(got.r, c.want.r, 1) << c.mode;
        EXPECT_NEAR(got.g, c.want.g, 1) << c.mode;
        EXPECT_NEAR(got.b, c.want.b, 1) << c.mode;
    }
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(Primitives, AlphaTestOffStaysOffThroughAKeyedRectangle) {
    set_alpha_test(0.5);
    EXPECT_EQ(draw_alpha_level(), alpha_test_level(true, 0.5f));
    set_alpha_test(1.0);
    EXPECT_EQ(draw_alpha_level(), kNoAlphaTest);
    draw_rect(0, 0, 4, 4, render_state().colour_key);
    EXPECT_EQ(draw_alpha_level(), kNoAlphaTest);
    set_alpha_test(0.05);
    draw_rect(0, 0, 4, 4, render_state().colour_key);
    EXPECT_EQ(draw_alpha_level(), alpha_test_level(true, 0.05f));
}

TEST_F(Primitives, KeyColouredRectangleWritesTransparentBlack) {
    // The key colour's alpha is 0; with blending off the rectangle overwrites what is there,
    // alpha included, which is how an offscreen screen is cleared to transparent.
    clear(50, 60, 70);
    draw_rect(0, 0, 4, 4, 0x8000FF);
    const Rgba got = pixel(1, 1);
    EXPECT_EQ(got.r, 255);
    EXPECT_EQ(got.g, 0);
    EXPECT_EQ(got.b, 128);
    // Under normal blending the key colour leaves the picture unchanged.
    clear(50, 60, 70);
    set_alpha_mode(-1.0);
    draw_rect(0, 0, 4, 4, 0x8000FF);
    EXPECT_EQ(pixel(1, 1), (Rgba{50, 60, 70, 255}));
}

}  // namespace
}  // namespace qnb
