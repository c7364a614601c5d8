// Draws wait in the draw queue until something needs them: these cases check that everything
// that reads or changes what is drawn sees them in order, and that bad input never reaches the
// driver.
#include <cmath>
#include <limits>
#include <string>

#include "draw_fixture.h"
#include "runtime/gfx2d/collision.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/polygon_draw.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class QueuedDrawing : public DrawTest {
protected:
    void TearDown() override {
        end_screen();
        for (int32_t id : {1, 2, 10, 11}) free_sprite(id);
        free_sprite(font_sprite_id(0));
        DrawTest::TearDown();
    }
    // Sprite id as a w x h picture of one colour, through the runtime's own upload.
    static void solid_sprite(int32_t id, int w, int h, Rgba c) {
        PixelImage image;
        image.resize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = image.at(x, y);
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        ASSERT_TRUE(upload_sprite(id, image, false));
    }
    // Window pixel without flushing the queue first.
    static Rgba unflushed_pixel(int x, int y) {
        Rgba c{};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return c;
    }
};

// A program that mixes its own OpenGL calls flushes first; its calls then land between the 2D
// draws made before and after. On a compatibility context the flush leaves no program in use,
// no attribute array and no buffer bound, so fixed-function calls work; the matrices are the
// program's own.
TEST_F(QueuedDrawing, OwnOpenGLCallsAfterAFlushComeBetweenTheDraws) {
    draw_rect(0, 0, 8, 8, 0x0000FF);
    EXPECT_EQ(unflushed_pixel(6, 6), kBlack);  // still queued
    set_alpha_mode(-0.5);
    flush();
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLint buffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    EXPECT_EQ(buffer, 0);
    set_alpha_mode(0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glVertex2i(0, 0);
    glVertex2i(8, 0);
    glVertex2i(8, 8);
    glVertex2i(0, 8);
    glEnd();
    draw_rect(0, 0, 4, 4, 0xFF0000);
    EXPECT_EQ(pixel(2, 2), kBlue);
    EXPECT_EQ(pixel(6, 6), kGreen);
}

TEST_F(QueuedDrawing, ATextureFreedOrReplacedAfterItsDrawsShowsWhatWasDrawn) {
    set_smoothing(false);
    solid_sprite(1, 4, 4, kRed);
    solid_sprite(2, 4, 4, kGreen);
    draw_sprite(1, 0, 0);
    draw_sprite(2, 10, 0);
    solid_sprite(1, 4, 4, kBlue);  // loaded again over the queued draw
    draw_sprite(1, 20, 0);
    free_sprite(2);
    EXPECT_EQ(pixel(1, 1), kRed);
    EXPECT_EQ(pixel(11, 1), kGreen);
    EXPECT_EQ(pixel(21, 1), kBlue);
}

TEST_F(QueuedDrawing, ReadsAndCollisionsSeeTheDrawsQueuedBeforeThem) {
    draw_pixel(3, 3, 0x00FF00);
    EXPECT_EQ(read_pixel(3, 3), 0x00FF00);
    // A collision mask read from a screen's sprite holds what was drawn into it so far.
    load_framebuffer_entry_points();
    ASSERT_TRUE(framebuffers_available());
    create_screen(0, 10, 16, 16);
    solid_sprite(11, 16, 16, kRed);
    use_screen(0);
    draw_rect(0, 0, 4, 4, 0xFF0000);
    EXPECT_EQ(sprite_collision(10, 0, 0, 11, 0, 0), 1);
    EXPECT_EQ(sprite_collision(10, 0, 0, 11, 5, 5), 0);
}

// Draws whose corners are not finite numbers, or lie far beyond any screen, are left out; the
// draws around them are not disturbed, and OpenGL reports no error.
TEST_F(QueuedDrawing, CoordinatesThatCannotBeDrawnAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    set_smoothing(false);
    solid_sprite(1, 4, 4, kRed);
    build_builtin_font(0);
    set_font(0);
    draw_sprite_rotozoom(1, 10, 10, nan, 1.0);
    draw_sprite_rotozoom(1, 10, 10, 30.0, inf);
    draw_sprite_rotozoom(1, 10, 10, 30.0, 1e300);
    draw_sprite_zoomed(1, 10, 10, nan, 2.0);
    draw_frame_rotozoom(1, 0, 10, 10, inf, 1.0);
    print_text("T", nan, 0, false);
    print_text("T", 0, 1e300, false);
    begin_polygon(-1, 0);
    polygon_vertex(0, 0, 0, 0, 0xFFFFFF);
    polygon_vertex(40, 0, 0, 0, 0xFFFFFF);
    polygon_vertex(40, 40, 0, 0, 0xFFFFFF);
    polygon_vertex(nan, 40, 0, 0, 0xFFFFFF);  // only the fan's second triangle has it
    end_polygon();
    for (int32_t c : snapshot()) {
        const int32_t white = 0xFFFFFF;
        ASSERT_TRUE(c == 0 || c == white) << std::hex << c;
    }
    EXPECT_EQ(pixel(38, 2), (Rgba{255, 255, 255, 255}));  // the first triangle
    EXPECT_EQ(pixel(2, 38), kBlack);                       // the left-out one
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A text far longer than the queue goes out in several flushes, in order, and what lies on
// the screen shows.
TEST_F(QueuedDrawing, TextsLongerThanTheQueueDrawInOrder) {
    build_builtin_font(0);
    set_font(0);
    std::string text(200000, '_');
    text[1] = 'T';
    print_text(RtString(text), 0, 0, false);
    draw_pixel(10, 1, 0xFF0000);  // after the whole text, so over the T's bar
    EXPECT_EQ(pixel(9, 1), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel(10, 1), kBlue);
    EXPECT_EQ(pixel(1, 6), (Rgba{255, 255, 255, 255}));  // the first underscore
}

// Queued draws wholly under a later opaque picture at its own size are not drawn at all; what
// shows must be what drawing every one of them shows. Pictures that do not replace every pixel
// under them (blended, with transparent texels, grabbed with alpha of the window) hide nothing.
TEST_F(QueuedDrawing, DrawsHiddenUnderAnOpaquePictureLeaveTheSamePicture) {
    PixelImage pattern;
    pattern.resize(24, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            uint8_t* p = pattern.at(x, y);
            p[0] = uint8_t(x * 10); p[1] = uint8_t(y * 12); p[2] = 90; p[3] = 255;
        }
    ASSERT_TRUE(upload_sprite(1, pattern, false));
    ASSERT_TRUE(sprite(1).opaque);
    solid_sprite(2, 8, 8, Rgba{255, 255, 0, 128});
    build_builtin_font(0);
    set_font(0);
    // The same scene twice: queued as it comes, and with a flush before each covering picture
    // (which leaves nothing to hide).
    auto scene = [](bool flush_first) {
        set_alpha_mode(-1);
        draw_rect(4, 4, 10, 10, 0x0000FF);
        draw_sprite(2, 6, 6);
        print_text("ab", 5, 5, false);
        set_alpha_mode(0);
        if (flush_first) flush();
        draw_sprite(1, 2, 2);                     // hides everything above
        draw_sprite(2, 30, 4);
        set_alpha_mode(-0.5);
        if (flush_first) flush();
        draw_sprite_stretched(1, 26, 2, 24, 20);  // blended: hides nothing
        set_alpha_mode(0);
        draw_rect(4, 26, 6, 6, 0x00FF00);
        draw_sprite(2, 24, 30);                   // reaches out of the next picture (right)
        if (flush_first) flush();
        draw_frame(1, 0, 4, 24);                  // no frame size: draws nothing, hides nothing
        draw_sprite_stretched(1, 4, 24, 24, 20);
        set_alpha_mode(0);
    };
    clear(0, 0, 0);
    scene(false);
    const std::vector<int32_t> hidden = snapshot();
    clear(0, 0, 0);
    scene(true);
    EXPECT_EQ(hidden, snapshot());
    EXPECT_EQ(pixel(30, 32), (Rgba{255, 255, 0, 128}));  // the part reaching outside
}

TEST_F(QueuedDrawing, AGrabbedPictureIsNoLongerTakenForOpaque) {
    PixelImage full;
    full.resize(8, 8);
    std::fill(full.pixels.begin(), full.pixels.end(), 255);
    ASSERT_TRUE(upload_sprite(1, full, false));
    ASSERT_TRUE(sprite(1).opaque);
    // Grab a keyed (alpha 0) area into the slot: the same size, so its texture is reused.
    draw_rect(40, 0, 8, 8, kDefaultColourKey);
    grab_sprite(1, 40, 0, 8, 8);
    EXPECT_FALSE(sprite(1).opaque);
    draw_rect(0, 0, 8, 8, 0x00FF00);
    draw_sprite(1, 0, 0);  // its texels are dropped by the alpha test: the green stays
    EXPECT_EQ(pixel(3, 3), kGreen);
}

}  // namespace
}  // namespace qnb
