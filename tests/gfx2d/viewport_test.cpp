// The viewport on an offscreen screen and back on the window.
#include "draw_fixture.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {
namespace {

using testing::DrawTest;

using ScreenViewport = DrawTest;

TEST_F(ScreenViewport, RectanglesLandInTheScreenAndTheWindowViewportReturns) {
    load_framebuffer_entry_points();
    ASSERT_TRUE(framebuffers_available());
    create_screen(0, 10, 100, 60);
    use_screen(0);
    int32_t x, y, w, h;
    get_viewport(x, y, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
    set_viewport(10, 5, 20, 10);
    draw_rect(0, 0, 100, 100, 0x00FF00);
    // read_pixel takes points of the whole screen, not of the viewport.
    EXPECT_EQ(read_pixel(10, 5), 0x00FF00);
    EXPECT_EQ(read_pixel(29, 14), 0x00FF00);
    EXPECT_EQ(read_pixel(9, 5), 0);
    EXPECT_EQ(read_pixel(30, 14), 0);
    EXPECT_EQ(read_pixel(10, 15), 0);
    EXPECT_EQ(read_pixel(100, 0), 0);  // outside the screen
    // The window is untouched, and its whole viewport comes back with it.
    use_screen(-1);
    get_viewport(x, y, w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    for (int32_t c : snapshot()) ASSERT_EQ(c, 0);
    draw_rect(0, 0, 1000, 1000, 0xFFFFFF);
    EXPECT_EQ(read_pixel(kWidth - 1, kHeight - 1), 0xFFFFFF);
    free_sprite(10);
}

}  // namespace
}  // namespace qnb
