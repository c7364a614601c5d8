// The background picture's tiles and the per-frame clear colour, on a real OpenGL context.
#include <filesystem>

#include "draw_fixture.h"
#include "runtime/core/last_error.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;
using testing::DrawTest;
using testing::Rgba;

// Each case leaves one shared global state behind. TearDown frees background picture 0 and turns
// clearing back on with colour 0, so the next case starts from the default. This runs before
// DrawTest::TearDown, which deletes the context and window, so the background is released while
// the context still exists.
class Background : public DrawTest {
protected:
    void TearDown() override {
        free_background(0);
        set_background_clearing(true, 0);
        DrawTest::TearDown();
    }
};

TEST_F(Background, ColourClearsAtOnceAndEveryFrameUntilSwitchedOff) {
    // The colour is packed as R + G*256 + B*65536. Setting it clears the window at once, so the
    // pixel reads orange before any frame is prepared.
    set_background_colour(0x0080FF);  // R 255, G 128, B 0
    EXPECT_EQ(pixel(3, 3), (Rgba{255, 128, 0, 255}));
    // The test's own black clear is painted over by the background colour when the next frame is
    // prepared.
    clear(0, 0, 0);
    prepare_back_buffer();
    EXPECT_EQ(pixel(3, 3), (Rgba{255, 128, 0, 255}));
    // A colour of -1 switches clearing off. After that, prepare_back_buffer leaves the test's (0,
    // 0, 9) clear in place.
    set_background_colour(-1);
    clear(0, 0, 9);
    prepare_back_buffer();
    EXPECT_EQ(pixel(3, 3), (Rgba{0, 0, 9, 255}));
    EXPECT_FALSE(background_clearing());
}

TEST_F(Background, PicturesAreCutIntoTilesWithTheTopRowAtTheTop) {
    // Tile size is the smaller of the context's texture limit and 512. The assert pins it to 512
    // so the tile counts below hold.
    const int32_t tile = std::min(max_texture_size(), 512);
    ASSERT_EQ(tile, 512);
    // 600 x 100: two tile columns, one row. Top-left pixel red, the rest grey.
    PixelImage image;
    ASSERT_TRUE(image.resize(600, 100));
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = image.pixels[i + 1] = image.pixels[i + 2] = 90;
        image.pixels[i + 3] = 255;
    }
    image.at(0, 0)[1] = 0;
    image.at(0, 0)[2] = 0;
    image.at(0, 0)[0] = 255;
    // The process id in the name keeps test processes running side by side from sharing one file.
    fs::path file = fs::temp_directory_path() / ("qnb_bg_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(encode_image(RtString(file.string()), image));
    // A nonzero code is set first, so the later check for 0 shows that a successful load reset it.
    set_last_error(5);
    load_background(RtString(file.string()));
    fs::remove(file);
    EXPECT_EQ(last_error().code, 0u);
    const BackgroundPicture& picture = background_picture(0);
    // 600 wide is one 512 tile plus 88 pixels, so two columns; 100 tall fits in one row.
    EXPECT_EQ(picture.columns, 2);
    EXPECT_EQ(picture.rows, 1);
    const BackgroundTile& first = picture.tile(0, 0);
    EXPECT_EQ(first.tex_width, tile);
    EXPECT_EQ(first.draw_height, tile);
    ASSERT_NE(picture.tile(1, 0).texture, 0u);
    // A column past the picture's two reads as an empty tile with texture 0.
    EXPECT_EQ(picture.tile(2, 0).texture, 0u);
    std::vector<uint8_t> texels(size_t(tile) * tile * 4);
    glBindTexture(GL_TEXTURE_2D, first.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // glGetTexImage returns the bottom texel row first. The picture's top row therefore sits in
    // row tile - 1 (511), at the top of the tile.
    const uint8_t* top_left = &texels[size_t(tile - 1) * tile * 4];
    EXPECT_EQ(top_left[0], 255);
    EXPECT_EQ(top_left[1], 0);
    // The 100 picture rows fill texel rows 412..511, so row 411 is just below them and must be
    // transparent.
    EXPECT_EQ(texels[size_t(tile - 101) * tile * 4 + 3], 0);  // below the picture: clear
    // Loading drew it at once, and each frame starts with it instead of a clear.
    EXPECT_EQ(pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(5, 5), (Rgba{90, 90, 90, 255}));
    clear(0, 0, 0);
    prepare_back_buffer();
    EXPECT_EQ(pixel(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(kWidth - 1, kHeight - 1), (Rgba{90, 90, 90, 255}));
}

TEST_F(Background, AFailedLoadFreesTheRecordAndClearsToBlack) {
    // White is set first, so the black read afterwards shows that the failed load replaced the
    // colour with 0.
    set_background_colour(0xFFFFFF);
    load_background("/nonexistent/qnb/bg.jpg");
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_FALSE(background_picture(0).has_tiles());
    EXPECT_TRUE(background_clearing());
    EXPECT_EQ(background_clear_colour(), 0);
    EXPECT_EQ(pixel(1, 1), (Rgba{0, 0, 0, 255}));
}

}  // namespace
}  // namespace qnb
