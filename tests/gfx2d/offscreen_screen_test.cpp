// Offscreen screens, grabbing, reading sprites back and saving, on a real OpenGL context.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "draw_fixture.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/last_error.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/sprite_commands.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/os/system_folders.h"
#include "support/environment_changes.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;
using testing::DrawTest;
using testing::Rgba;

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;

// Each test gets a folder under the system temp folder, and the temp-folder variable points at it
// so the log is written there. TearDown ends any screen still in use and frees the sprite slots
// and background the tests touch. It then deletes the folder, so the next SetUp starts from an
// empty one.
class Screens : public DrawTest {
protected:
    void SetUp() override {
        // Taken once, before TMPDIR points into this test's folder.
        static const fs::path base = fs::temp_directory_path();
        // The process id in the name keeps separate runs of this binary apart. Tests within one
        // run reuse the same name, which works because TearDown removes the folder each time.
        dir_ = base / ("qnb_screens_" + std::to_string(getpid()));
        fs::create_directories(dir_);
        // The log goes to this test's own folder.
        qnb::test::set_env(qnb::os::temp_folder_variable(), dir_.string().c_str());
        DrawTest::SetUp();
        load_framebuffer_entry_points();
        // Every test here needs real framebuffer objects. The back-buffer tests force the fallback
        // themselves after this check.
        ASSERT_TRUE(framebuffers_available());
    }
    void TearDown() override {
        // A test that stopped between use_screen and use_screen(-1) would otherwise leave drawing
        // going to a sprite that is about to be freed.
        end_screen();
        // Slots 20 to 23 are the ones the tests fill. 65503 is the slot find_free_sprite reports
        // in the save-screen test.
        for (int32_t id : {20, 21, 22, 23, 65503}) free_sprite(id);
        free_background(0);
        DrawTest::TearDown();
        fs::remove_all(dir_);
    }
    // Reads the whole log file as it stands now, so a find() sees every line logged so far.
    std::string log_text() {
        std::ifstream in(log_file_path().c_str());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    RtString path(const char* leaf) { return RtString((dir_ / leaf).string()); }
    // Packs the four bytes in memory order R, G, B, A into 0xRRGGBBAA. So 0xFF0000FF is opaque red
    // and 0 is transparent black.
    static uint32_t at(const PixelImage& image, int x, int y) {
        const uint8_t* p = image.at(x, y);
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    fs::path dir_;
};

TEST_F(Screens, CreateScreenRecordsPowerOfTwoSizes) {
    create_screen(0, 20, 100, 60);
    const SpriteSlot& slot = sprite(20);
    EXPECT_EQ(slot.tex_width, 128);
    EXPECT_EQ(slot.tex_height, 64);
    // u_max and v_max are the used fractions of the texture: 100 / 128 = 0.78125 and 60 / 64 =
    // 0.9375.
    EXPECT_FLOAT_EQ(slot.u_max, 0.78125f);
    EXPECT_FLOAT_EQ(slot.v_max, 0.9375f);
    EXPECT_NE(offscreen_screen(0).framebuffer, 0u);
    EXPECT_NE(offscreen_screen(0).depth_buffer, 0u);
    // The record holds the texture width 128, while get_target_size below reports the requested
    // 100 by 60.
    EXPECT_EQ(offscreen_screen(0).width, 128);
    // -1 means the screen is not bound and no earlier binding is saved.
    EXPECT_EQ(offscreen_screen(0).saved_binding, -1);
    int32_t w = 0, h = 0;
    get_target_size(0, w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);
    // Index -1 is the window.
    get_target_size(-1, w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // Indices outside 0..31 are ignored.
    create_screen(32, 21, 10, 10);
    create_screen(-1, 21, 10, 10);
    // Slot 21 stays free, so neither call got as far as making a sprite.
    EXPECT_TRUE(sprite(21).is_free());
}

TEST_F(Screens, DrawingGoesIntoTheSpriteAndTheWindowIsRestored) {
    clear(0, 0, 255);
    create_screen(1, 20, 40, 30);
    use_screen(1);
    EXPECT_EQ(current_screen(), 1);
    draw_rect(10, 5, 20, 10, kRed);
    use_screen(-1);
    EXPECT_EQ(current_screen(), -1);
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    // Binding 0 is the window's own framebuffer.
    EXPECT_EQ(binding, 0);
    int32_t x, y, w, h;
    get_viewport(x, y, w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The window kept its blue; the sprite holds the rectangle with y downward.
    EXPECT_EQ(pixel(10, 5), (Rgba{0, 0, 255, 255}));
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(20, image));
    ASSERT_EQ(image.width, 40);
    ASSERT_EQ(image.height, 30);
    // draw_rect(10, 5, 20, 10) covers x 10..29 and y 5..14. The two corners are red, and the
    // pixels just outside at (9, 5) and (10, 15) stay transparent.
    EXPECT_EQ(at(image, 10, 5), 0xFF0000FFu);
    EXPECT_EQ(at(image, 29, 14), 0xFF0000FFu);
    EXPECT_EQ(at(image, 9, 5), 0u);
    EXPECT_EQ(at(image, 10, 15), 0u);
    // Drawn in the window, the screen shows what was drawn into it.
    set_smoothing(false);
    set_alpha_mode(-1);
    draw_sprite(20, 0, 0);
    EXPECT_EQ(pixel(10, 5), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel(9, 5), (Rgba{0, 0, 255, 255}));
}

TEST_F(Screens, SwitchingToTheSameScreenTwiceEndsItFirst) {
    create_screen(2, 20, 16, 16);
    use_screen(2);
    // The second call on the same screen ends it and starts it again rather than rebinding, which
    // is why no rebind line appears in the log.
    use_screen(2);
    draw_rect(0, 0, 4, 4, kGreen);
    end_screen();
    EXPECT_EQ(log_text().find("Trying to rebind"), std::string::npos);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(20, image));
    EXPECT_EQ(at(image, 3, 3), 0x00FF00FFu);
    // Binding a bound record by hand is refused with the log line.
    OffscreenScreen& screen = offscreen_screen(2);
    ASSERT_TRUE(bind_screen(screen));
    // The first bind succeeds. The second, on the still-bound record, returns false and writes the
    // line checked below. The unbind pairs with the successful bind.
    EXPECT_FALSE(bind_screen(screen));
    unbind_screen(screen);
    EXPECT_NE(log_text().find("Trying to rebind the same FBO again. Need to end first\n"), std::string::npos);
}

TEST_F(Screens, FramebufferFailuresLogAndClearTheRecord) {
    OffscreenScreen screen;
    // Width 0 makes the call fail. The log line carries the given dimensions 0x5, and the record
    // is left with framebuffer 0 and sprite -1.
    EXPECT_FALSE(make_framebuffer(screen, 0, 5, 0, true));
    EXPECT_NE(log_text().find("can't create FBO for neg dims 0x5\n"), std::string::npos);
    EXPECT_EQ(screen.framebuffer, 0u);
    EXPECT_EQ(screen.sprite, -1);
    // Using a screen that was never made stays on the window.
    use_screen(7);
    EXPECT_EQ(current_screen(), -1);
}

TEST_F(Screens, GrabCopiesAWindowAreaWithYDownward) {
    clear(0, 0, 0);
    draw_rect(5, 6, 3, 2, kRed);
    draw_pixel(9, 9, kGreen);
    // The grab copies the window area from (4, 5), 6 wide and 5 high. The rectangle at (5, 6)
    // lands at 1..3 by 1..2, and the pixel at (9, 9) lands at (5, 4). The texture width 16 is the
    // power of two above 6.
    grab_sprite(21, 4, 5, 6, 5);
    const SpriteSlot& slot = sprite(21);
    EXPECT_EQ(slot.width, 6);
    EXPECT_EQ(slot.height, 5);
    EXPECT_EQ(slot.tex_width, 16);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(21, image));
    EXPECT_EQ(at(image, 1, 1), 0xFF0000FFu);
    EXPECT_EQ(at(image, 3, 2), 0xFF0000FFu);
    // Alpha is masked off here; only the black colour is checked.
    EXPECT_EQ(at(image, 0, 0) & 0xFFFFFF00u, 0u);
    EXPECT_EQ(at(image, 5, 4), 0x00FF00FFu);
    // Width 0 empties the slot.
    grab_sprite(21, 0, 0, 0, 5);
    EXPECT_TRUE(sprite(21).is_free());
    EXPECT_EQ(sprite(21).texture, 0u);
}

TEST_F(Screens, SpritesSaveAndLoadBackInEveryFormat) {
    RtArray<int32_t> pixels;
    pixels.dim(6, 0, 0, 0);
    const uint32_t values[6] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu, 0x80123456u, 0xFF000000u};
    for (int i = 0; i < 6; ++i) pixels.data()[i] = int32_t(values[i]);  // 0xAABBGGRR
    // The array fills row by row at index y * 3 + x. So value 4 is pixel (1, 1), and 0x80123456
    // reads back through at() as 0x56341280.
    ASSERT_TRUE(sprite_from_pixels(pixels, 22, 3, 2));

    RtArray<int32_t> back;
    ASSERT_TRUE(sprite_to_pixels(22, back));
    ASSERT_EQ(back.element_count(), 6);
    // The round trip through the sprite returns every value unchanged, translucent alpha included.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(uint32_t(back.data()[i]), values[i]) << i;

    ASSERT_TRUE(save_sprite(path("s.PNG"), 22));
    PixelImage image;
    ASSERT_TRUE(decode_image(path("s.PNG"), image, -1));
    EXPECT_EQ(at(image, 1, 1), 0x56341280u);  // translucent kept exactly
    EXPECT_EQ(at(image, 0, 0), 0xFF0000FFu);

    ASSERT_TRUE(save_sprite(path("s.bmp"), 22));
    ASSERT_TRUE(decode_image(path("s.bmp"), image, -1));
    // The BMP comes back opaque: index 4 reads as 0xFF0080FF. The opaque blue at index 2
    // (0xFFFF0000) keeps its colour as 0x0000FFFF.
    EXPECT_EQ(at(image, 1, 1), 0xFF0080FFu);  // the translucent-pixel colour
    EXPECT_EQ(at(image, 2, 0), 0x0000FFFFu);

    ASSERT_TRUE(save_sprite(path("s.jpg"), 22));
    std::ifstream jpeg((dir_ / "s.jpg").string(), std::ios::binary);
    // Only the first two bytes are checked: 0xFF 0xD8 is the JPEG start-of-image marker.
    EXPECT_EQ(jpeg.get(), 0xFF);
    EXPECT_EQ(jpeg.get(), 0xD8);

    // Empty sprites do not save; the old file stays.
    set_last_error(0);
    EXPECT_FALSE(save_sprite(path("s.PNG"), 23));
    EXPECT_EQ(last_error().code, 3u);
    // The earlier s.PNG still decodes, so the failed save neither replaced nor removed it.
    EXPECT_TRUE(decode_image(path("s.PNG"), image, -1));
    EXPECT_FALSE(sprite_to_pixels(23, back));
}

TEST_F(Screens, SaveScreenWritesTheWholeWindowAndFreesItsScratchSlot) {
    clear(10, 20, 30);
    draw_pixel(0, 0, kGreen);
    ASSERT_TRUE(save_screen(path("screen.png")));
    PixelImage image;
    ASSERT_TRUE(decode_image(path("screen.png"), image, -1));
    EXPECT_EQ(image.width, kWidth);
    EXPECT_EQ(image.height, kHeight);
    EXPECT_EQ(at(image, 0, 0), 0x00FF00FFu);
    // The bottom-right pixel keeps clear(10, 20, 30), which reads as 0x0A141EFF. The green at (0,
    // 0) shows that the image's y runs downward like the window's.
    EXPECT_EQ(at(image, kWidth - 1, kHeight - 1), 0x0A141EFFu);
    // The slot save_screen borrowed is free again afterwards.
    EXPECT_EQ(find_free_sprite(), 65503);
    // This path fails and sets the same error code 3 as an empty sprite.
    EXPECT_FALSE(save_screen("mem://  1000.   10.png"));
    EXPECT_EQ(last_error().code, 3u);
}

TEST_F(Screens, BackgroundFromScreenCopiesTheWindowIntoTiles) {
    clear(0, 0, 0);
    draw_rect(0, 0, 2, 1, kRed);
    background_from_screen();
    const BackgroundPicture& picture = background_picture(0);
    ASSERT_EQ(picture.columns, 1);
    ASSERT_EQ(picture.rows, 1);
    const BackgroundTile& tile = picture.tile(0, 0);
    // The whole window fits in one 128 by 128 tile, so there is a single column and row.
    EXPECT_EQ(tile.tex_width, 128);
    EXPECT_EQ(tile.draw_height, 128);
    std::vector<uint8_t> texels(128 * 128 * 4);
    glBindTexture(GL_TEXTURE_2D, tile.texture);
    // Alignment 4 matches the vector's tightly packed rows of 128 * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The window's top row is the tile's top texel row (127); below the window nothing.
    const uint8_t* top_left = &texels[size_t(127 * 128) * 4];
    EXPECT_EQ(top_left[0], 255);
    EXPECT_EQ(top_left[1], 0);
    // Row 127 - kHeight is the first texel row past the window's bottom edge. Its alpha is 0.
    EXPECT_EQ(texels[size_t((127 - kHeight) * 128) * 4 + 3], 0);
}

}  // namespace
}  // namespace qnb

namespace qnb {
namespace {

TEST_F(Screens, WithoutFramebuffersScreensDrawThroughTheBackBuffer) {
    clear(0, 0, 255);
    create_screen(3, 20, 16, 16);
    // The fallback is forced after create_screen, so use_screen takes the back-buffer path for a
    // screen created while framebuffers were available.
    force_framebuffer_fallback(true);
    use_screen(3);
    EXPECT_EQ(current_screen(), 3);
    // Mode 0 turns blending off.
    set_alpha_mode(0);
    draw_rect(2, 2, 4, 4, kRed);
    use_screen(-1);
    force_framebuffer_fallback(false);
    EXPECT_EQ(current_screen(), -1);
    // The window got its old pixels back...
    EXPECT_EQ(pixel(3, 3), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel(12, 12), (Rgba{0, 0, 255, 255}));
    // ...and the screen's sprite holds the drawing, transparent elsewhere.
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(20, image));
    EXPECT_EQ(at(image, 2, 2), 0xFF0000FFu);
    EXPECT_EQ(at(image, 5, 5), 0xFF0000FFu);
    // Outside the rectangle only alpha is checked, and it must be 0.
    EXPECT_EQ(at(image, 6, 6) & 0xFFu, 0u);
    EXPECT_EQ(at(image, 12, 1) & 0xFFu, 0u);
}

// The back-buffer path clears and restores with plain copying, whatever the program's alpha
// mode, and leaves that mode in force afterwards.
TEST_F(Screens, BackBufferScreenStartsClearedUnderNormalBlending) {
    clear(0, 0, 255);
    create_screen(3, 20, 16, 16);
    force_framebuffer_fallback(true);
    set_alpha_mode(-1);
    use_screen(3);
    draw_rect(2, 2, 4, 4, kRed);
    use_screen(-1);
    force_framebuffer_fallback(false);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(20, image));
    EXPECT_EQ(at(image, 3, 3), 0xFF0000FFu);
    EXPECT_EQ(at(image, 10, 10) & 0xFFu, 0u) << "the window's pixels were left in the new screen";
    EXPECT_EQ(pixel(10, 10), (Rgba{0, 0, 255, 255}));
    // Mode -1 is still in force afterwards: blending on, not additive.
    EXPECT_TRUE(render_state().blending);
    EXPECT_FALSE(render_state().additive);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

TEST_F(Screens, BackBufferScreenEndingUnderAFractionalModeRestoresTheWindowExactly) {
    clear(0, 255, 0);
    create_screen(3, 20, 16, 16);
    force_framebuffer_fallback(true);
    use_screen(3);
    // The mode changes inside the screen, so the restore at end_screen runs under half alpha.
    set_alpha_mode(-0.5);
    end_screen();
    force_framebuffer_fallback(false);
    EXPECT_EQ(pixel(3, 3), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pixel(15, 15), (Rgba{0, 255, 0, 255}));
    // The program's half-alpha mode is what the next draw gets.
    EXPECT_EQ(render_state().alpha_level, 0.5f);
    draw_rect(0, 0, 2, 2, kRed);
    const Rgba blended = pixel(0, 0);
    // Half red over full green gives about 255 * 0.5 = 127.5 in each channel; driver rounding
    // lands on 127 or 128.
    EXPECT_NEAR(blended.r, 127, 1);
    EXPECT_NEAR(blended.g, 128, 1);
}

}  // namespace
}  // namespace qnb

#include "runtime/frame/display.h"
#include "runtime/frame/frame_loop.h"

namespace qnb {
namespace {

TEST_F(Screens, PresentingAFrameEndsTheScreenInUseBeforeTheSwap) {
    create_screen(4, 20, 32, 32);
    use_screen(4);
    draw_rect(0, 0, 8, 8, kGreen);
    OpenGLVoredura d;
    d.window = window_;
    d.next_frame_due = 0.0;
    // Presenting the frame ends screen 4 first. What was drawn stays in sprite 20, and both
    // current_screen and the render state go back to the window.
    swap_and_pace(d, nullptr);
    EXPECT_EQ(current_screen(), -1);
    EXPECT_EQ(render_state().screen_index, -1);
    GLint binding = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    EXPECT_EQ(binding, 0);
    PixelImage image;
    ASSERT_TRUE(read_sprite_pixels(20, image));
    EXPECT_EQ(at(image, 7, 7), 0x00FF00FFu);
}

}  // namespace
}  // namespace qnb

namespace qnb {
namespace {

TEST_F(Screens, GrabsOfATurnedDisplayKeepWhatTheScreenShowsWhereItShowsIt) {
    // For each turned orientation, the grab is taken in screen coordinates. Its 3 by 4 size and
    // the red and green pixels stay where they were drawn, however the window is turned.
    for (int32_t orientation : {1, 2, 3}) {
        set_orientation(orientation);
        clear(0, 0, 0);
        draw_pixel(1, 0, kRed);
        draw_pixel(0, 2, kGreen);
        grab_sprite(21, 0, 0, 3, 4);
        PixelImage image;
        ASSERT_TRUE(read_sprite_pixels(21, image)) << orientation;
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 4);
        EXPECT_EQ(at(image, 1, 0), 0xFF0000FFu) << orientation;
        EXPECT_EQ(at(image, 0, 2), 0x00FF00FFu) << orientation;
        EXPECT_EQ(at(image, 0, 0) & 0xFFFFFF00u, 0u) << orientation;
        EXPECT_EQ(at(image, 2, 3) & 0xFFFFFF00u, 0u) << orientation;
    }
    // Puts the display back unturned before the test ends.
    set_orientation(0);
}

}  // namespace
}  // namespace qnb
