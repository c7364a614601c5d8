// Grabbing from a window that has no alpha bits: the colour key is found by probing how the
// framebuffer stores it, and only pixels of that stored key become transparent.
#include "draw_fixture.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {
namespace {

using testing::DrawTest;

class GrabWithoutAlpha : public DrawTest {
protected:
    int window_alpha_bits() const override { return 0; }
    void SetUp() override {
        DrawTest::SetUp();
        load_framebuffer_entry_points();
        ASSERT_TRUE(framebuffers_available());
        GLint bits = -1;
        glGetIntegerv(GL_ALPHA_BITS, &bits);
        if (bits != 0) GTEST_SKIP() << "this display gives every window alpha bits";
    }
    void TearDown() override {
        end_screen();
        free_sprite(30);
        free_sprite(31);
        DrawTest::TearDown();
    }
    static uint8_t alpha_at(const PixelImage& image, int x, int y) { return image.at(x, y)[3]; }
};

TEST_F(GrabWithoutAlpha, OnlyKeyColouredPixelsBecomeTransparent) {
    // The probe pixel (4, 4) holds an ordinary colour; pixels of that colour must stay opaque,
    // while key-coloured pixels turn transparent.
    const int32_t ordinary = 0x7F3505;
    draw_rect(0, 0, 16, 16, ordinary);
    ASSERT_EQ(render_state().colour_key, kDefaultColourKey);
    draw_rect(10, 10, 2, 2, kDefaultColourKey);  // key rectangles draw without the alpha test
    grab_sprite(30, 0, 0, 16, 16);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(30, image));
    EXPECT_EQ(alpha_at(image, 4, 4), 255);
    EXPECT_EQ(alpha_at(image, 0, 0), 255);
    EXPECT_EQ(alpha_at(image, 10, 10), 0);
    EXPECT_EQ(alpha_at(image, 11, 11), 0);
    // The probe left the window as it was.
    EXPECT_EQ(pixel(4, 4), (testing::Rgba{0x05, 0x35, 0x7F, 255}));
}

// A screen keeps alpha bits of its own; grabbing inside one first must not make the window
// count as having them, or key-coloured window pixels would stay opaque from then on.
TEST_F(GrabWithoutAlpha, AGrabInsideAScreenFirstDoesNotDecideForTheWindow) {
    create_screen(0, 31, 16, 16);
    use_screen(0);
    draw_rect(0, 0, 16, 16, 0x123456);
    grab_sprite(30, 0, 0, 8, 8);
    end_screen();
    draw_rect(0, 0, 16, 16, 0x7F3505);
    draw_rect(2, 2, 4, 4, kDefaultColourKey);
    grab_sprite(30, 0, 0, 16, 16);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(30, image));
    EXPECT_EQ(alpha_at(image, 3, 3), 0);
    EXPECT_EQ(alpha_at(image, 10, 10), 255);
}

}  // namespace
}  // namespace qnb
