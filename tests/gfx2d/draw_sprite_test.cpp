// Sprite and frame draws, read back from the window.
#include <cmath>

#include "draw_fixture.h"
#include "runtime/gfx2d/sprite_draw.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

// A picture whose every pixel tells its own position: R = 40 + x * 10, G = 40 + y * 10.
Rgba position_colour(int x, int y) { return {uint8_t(40 + x * 10), uint8_t(40 + y * 10), 200, 255}; }

using DrawSprite = DrawTest;

TEST_F(DrawSprite, PlacesEveryPixelOneToOneWithEitherFilter) {
    for (bool smooth : {false, true}) {
        clear(0, 0, 0);
        make_sprite(1, 5, 3, position_colour);
        set_smoothing(smooth);
        draw_sprite(1, 10, 20);
        // Linear filtering at a 1:1 scale samples texel centres, so both are exact.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(10 + x, 20 + y), position_colour(x, y)) << x << "," << y;
        EXPECT_EQ(pixel(9, 20), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixel(15, 20), (Rgba{0, 0, 0, 255}));
        EXPECT_EQ(pixel(10, 23), (Rgba{0, 0, 0, 255}));
    }
}

TEST_F(DrawSprite, StretchedAndZoomedScaleWithNearestFilter) {
    make_sprite(1, 2, 2, position_colour);
    set_smoothing(false);
    draw_sprite_stretched(1, 0, 0, 8, 4);
    // Each texel covers a 4 x 2 block.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(x, y), position_colour(x / 4, y / 2)) << x << "," << y;
    EXPECT_EQ(pixel(8, 0), (Rgba{0, 0, 0, 255}));
    // Zoom 2 about the centre: the 2 x 2 picture at (30, 30) covers 29..32.
    draw_sprite_zoomed(1, 30, 30, 2.0, 2.0);
    EXPECT_EQ(pixel(29, 29), position_colour(0, 0));
    EXPECT_EQ(pixel(32, 32), position_colour(1, 1));
    EXPECT_EQ(pixel(28, 29), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(33, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(DrawSprite, SmoothingBlendsNeighbouringTexelsOnlyWhenOn) {
    // Black and white texels stretched 16 times: nearest gives only the two, linear
    // filtering gives greys in between (exact values depend on the rasteriser).
    make_sprite(6, 2, 1, [](int x, int) { return x == 0 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255}; });
    for (bool smooth : {false, true}) {
        clear(0, 0, 0);
        set_smoothing(smooth);
        draw_sprite_stretched(6, 0, 0, 32, 1);
        int greys = 0;
        for (int x = 0; x < 32; ++x) {
            const uint8_t v = pixel(x, 0).r;
            greys += v > 20 && v < 235;
        }
        if (smooth) {
            EXPECT_GT(greys, 8);
        } else {
            EXPECT_EQ(greys, 0);
        }
        GLint filter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(filter, smooth ? GL_LINEAR : GL_NEAREST);
    }
}

TEST_F(DrawSprite, FrameFiveOfA64WideSheet) {
    // 64 x 32 sheet of 16 x 16 frames; frame k is filled with grey 20 * (k + 1).
    make_sprite(2, 64, 32, [](int x, int y) {
        const uint8_t v = uint8_t(20 * ((y / 16) * 4 + x / 16 + 1));
        return Rgba{v, v, v, 255};
    });
    sprite_store().slot(2).frame_width = 16;
    sprite_store().slot(2).frame_height = 16;
    set_smoothing(false);
    draw_frame(2, 5, 4, 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(pixel(4 + x, 4 + y), (Rgba{120, 120, 120, 255})) << x << "," << y;
    EXPECT_EQ(pixel(20, 4), (Rgba{0, 0, 0, 255}));
    // Stretched frame 2 to 8 x 8: the extra tenth of a pixel still ends at the 8th pixel.
    draw_frame_stretched(2, 2, 30, 30, 8, 8);
    EXPECT_EQ(pixel(30, 30), (Rgba{60, 60, 60, 255}));
    EXPECT_EQ(pixel(37, 37), (Rgba{60, 60, 60, 255}));
    EXPECT_EQ(pixel(38, 37), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(37, 38), (Rgba{0, 0, 0, 255}));
    // A sprite without frame size draws no frame.
    clear(0, 0, 0);
    make_sprite(3, 16, 16, [](int, int) { return Rgba{255, 255, 255, 255}; });
    draw_frame(3, 0, 0, 0);
    draw_frame_stretched(3, 0, 0, 0, 10, 10);
    draw_frame_rotozoom(3, 0, 8, 8, 0, 1);
    for (int32_t c : snapshot()) ASSERT_EQ(c, 0);
}

// A picture with a red left half and a blue right half, turned by 90 degrees, shows red
// below and blue above (a positive angle turns counter-clockwise on screen).
TEST_F(DrawSprite, RotatedSpriteAndFrameTurnCounterClockwise) {
    make_sprite(4, 16, 16, [](int x, int) { return x < 8 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255}; });
    set_smoothing(false);
    draw_sprite_rotated(4, 10, 10, 90.0);  // centre (18, 18)
    EXPECT_EQ(pixel(18, 22), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(18, 13), (Rgba{0, 0, 255, 255}));
    // Zoom 2 doubles the covered area around the centre.
    clear(0, 0, 0);
    draw_sprite_rotozoom(4, 10, 10, 0.0, 2.0);
    EXPECT_EQ(pixel(3, 3), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(33, 33), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(35, 18), (Rgba{0, 0, 0, 255}));
    // The frame form turns on the processor in the same direction.
    clear(0, 0, 0);
    sprite_store().slot(4).frame_width = 16;
    sprite_store().slot(4).frame_height = 16;
    draw_frame_rotozoom(4, 0, 10, 10, 90.0, 1.0);
    EXPECT_EQ(pixel(18, 22), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(18, 13), (Rgba{0, 0, 255, 255}));
}

TEST_F(DrawSprite, EmptySlotDrawsNothing) {
    draw_sprite(500, 10, 10);
    draw_sprite_stretched(500, 10, 10, 20, 20);
    draw_sprite_rotozoom(500, 10, 10, 30, 2);
    for (int32_t c : snapshot()) ASSERT_EQ(c, 0);
}

TEST_F(DrawSprite, AlphaTestDropsTransparentTexels) {
    // Texel alpha 0, 10 and 200: with the default threshold 0.05 (12.75) only 200 passes.
    make_sprite(5, 3, 1, [](int x, int) {
        const uint8_t a[] = {0, 10, 200};
        return Rgba{255, 255, 255, a[x]};
    });
    set_smoothing(false);
    draw_sprite(5, 0, 0);
    EXPECT_EQ(pixel(0, 0).r, 0);
    EXPECT_EQ(pixel(1, 0).r, 0);
    EXPECT_EQ(pixel(2, 0).r, 255);
    set_alpha_test(1.0);  // off: every texel is written
    draw_sprite(5, 0, 1);
    EXPECT_EQ(pixel(0, 1).r, 255);
    EXPECT_EQ(pixel(1, 1).r, 255);
}

}  // namespace
}  // namespace qnb
