// The tiled background, drawn from a record made here.
#include "draw_fixture.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/background_draw.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

using BackgroundDraw = DrawTest;

TEST_F(BackgroundDraw, TilesCoverTheirSquaresOpaqueAndResetTheAlphaMode) {
    // Three 16 x 16 tiles: (0, 0) red, (1, 0) green, (0, 1) blue; the top half of each tile
    // (the picture's first rows, texel rows 8..15) is brighter, to check the flip.
    BackgroundPicture& picture = background_picture(0);
    const Rgba colours[3] = {{200, 0, 0, 10}, {0, 200, 0, 10}, {0, 0, 200, 10}};
    const int places[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        std::vector<Rgba> texels(256, colours[i]);
        for (int t = 128; t < 256; ++t) texels[t].r = uint8_t(texels[t].r + 50);
        BackgroundTile& tile = picture.tile(places[i][0], places[i][1]);
        glGenTextures(1, &tile.texture);
        glBindTexture(GL_TEXTURE_2D, tile.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        tile.tex_width = tile.tex_height = tile.draw_width = tile.draw_height = 16;
    }
    picture.columns = 2;
    picture.rows = 2;  // tile (1, 1) has no texture: it draws as plain white
    set_alpha_mode(-0.5);
    set_alpha_test(0.5);  // would drop the tiles' alpha of 10 if it stayed on
    draw_background(0);
    EXPECT_EQ(pixel(3, 12), (Rgba{200, 0, 0, 10}));
    EXPECT_EQ(pixel(3, 3), (Rgba{250, 0, 0, 10}));
    EXPECT_EQ(pixel(20, 12), (Rgba{0, 200, 0, 10}));
    EXPECT_EQ(pixel(3, 28), (Rgba{0, 0, 200, 10}));
    EXPECT_EQ(pixel(40, 3), (Rgba{0, 0, 0, 255}));  // beyond the picture: untouched
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(draw_alpha_level(), alpha_test_level(true, 0.5f));  // restored from the stored threshold
    EXPECT_EQ(render_state().alpha_level, 1.0f);
    free_background(0);
}

TEST_F(BackgroundDraw, EmptyRecordDrawsNothing) {
    set_alpha_mode(-0.5);
    draw_background(0);
    draw_background(99);
    for (int32_t c : snapshot()) ASSERT_EQ(c, 0);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));  // no tiles: the alpha mode is left alone
}

}  // namespace
}  // namespace qnb
