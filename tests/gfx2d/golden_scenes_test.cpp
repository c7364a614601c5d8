// Whole scenes of 2D drawing compared byte for byte with pictures kept in fixtures/golden.
// The pictures were made once, by the renderer that drew every command straight to OpenGL,
// so any later way of drawing must give the same picture. A case may allow a difference only
// where the reason is written next to it.
//
// The pictures hold the llvmpipe rasteriser's exact bytes (the driver of the test display);
// other drivers differ in their last bits, so the cases skip there. The browser's WebGL is the
// exception: the browser tests (tests/web) run the scenes on its software device against the
// same pictures, each with an allowance measured there (the table's last column). To make the
// picture of a
// new scene: QNB_WRITE_GOLDEN=1 test_gfx2d --gtest_filter='*GoldenScenes*new_scene'. Never
// rewrite a picture to make a failing case pass.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "draw_fixture.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/background_draw.h"
#include "runtime/gfx2d/builtin_font.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/polygon_draw.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/sprite_commands.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/os/processes.h"

namespace qnb {
namespace {

namespace fs = std::filesystem;
using testing::DrawTest;

// Sprite slots of the scenes.
constexpr int32_t kTile = 1;      // 16 x 12, colour by position, transparent and faint columns
constexpr int32_t kSheet = 2;     // 32 x 32, four 16 x 16 frames
constexpr int32_t kFade = 3;      // 16 x 4, alpha rising from left to right
constexpr int32_t kPicture = 4;   // 24 x 18, opaque pattern
constexpr int32_t kScreenSprite = 5;
constexpr int32_t kGrabbed = 6;

// What a case may differ by: at most `pixels` pixels, each channel by at most `channel`.
struct Tolerance {
    int pixels = 0;
    int channel = 0;
};

// In the browser a pixel whose channels all differ by at most this much counts as the same:
// the software device's blending rounds halves the other way (measured: never by more than 1).
constexpr int kBrowserLowBits = 1;

// Whether the context is the browser's WebGL ("OpenGL ES 2.0 (WebGL 1.0 ...)").
bool drawing_in_browser() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version != nullptr && std::string(version).find("WebGL") != std::string::npos;
}

// The scenes draw on the context kind QUENBIT_GL names (the fixture's); the test suite runs them
// on each kind against the same pictures.
class GoldenScenes : public DrawTest, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        in_browser_ = drawing_in_browser();
        if (!in_browser_ && (renderer == nullptr || std::string(renderer).find("llvmpipe") == std::string::npos))
            GTEST_SKIP() << "the golden pictures hold llvmpipe's bytes; this driver is " << (renderer ? renderer : "?");
        load_framebuffer_entry_points();
        make_scene_sprites();
        build_builtin_font(0);
        make_proportional_font(1);
        set_font(0);
    }

    void TearDown() override {
        end_screen();
        force_framebuffer_fallback(false);
        for (int32_t id : {kTile, kSheet, kFade, kPicture, kScreenSprite, kGrabbed, kScratchSprite}) free_sprite(id);
        for (int n = 0; n < 2; ++n) free_sprite(font_sprite_id(n));
        free_background(0);
        DrawTest::TearDown();
    }

    static void upload(int32_t id, int w, int h, const std::function<testing::Rgba(int, int)>& colour) {
        PixelImage image;
        ASSERT_TRUE(image.resize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const testing::Rgba c = colour(x, y);
                uint8_t* p = image.at(x, y);
                p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
            }
        ASSERT_TRUE(upload_sprite(id, image, false));
    }

    static void make_scene_sprites() {
        upload(kTile, 16, 12, [](int x, int y) {
            const uint8_t a = x == 0 ? 0 : x == 1 ? 10 : y == 11 ? 128 : 255;
            return testing::Rgba{uint8_t(30 + x * 14), uint8_t(40 + y * 17), uint8_t(x == y ? 255 : 90), a};
        });
        upload(kSheet, 32, 32, [](int x, int y) {
            const int frame = (y / 16) * 2 + x / 16, fx = x % 16, fy = y % 16;
            const uint8_t base[4][3] = {{220, 40, 40}, {40, 200, 60}, {50, 70, 230}, {230, 210, 40}};
            const bool edge = fx == 0 || fy == 0 || fx == 15 || fy == 15;
            const bool diagonal = fx == fy;
            const uint8_t a = frame == 3 ? uint8_t(fx * 17) : 255;
            if (edge) return testing::Rgba{255, 255, 255, a};
            if (diagonal) return testing::Rgba{0, 0, 0, a};
            return testing::Rgba{base[frame][0], base[frame][1], uint8_t(base[frame][2] - fy * 3), a};
        });
        sprite_store().slot(kSheet).frame_width = 16;
        sprite_store().slot(kSheet).frame_height = 16;
        upload(kFade, 16, 4, [](int x, int y) {
            return testing::Rgba{uint8_t(255 - y * 40), uint8_t(120 + x * 8), uint8_t(60 + y * 50), uint8_t(x * 17)};
        });
        upload(kPicture, 24, 18, [](int x, int y) {
            const uint32_t h = uint32_t(x * 73856093u ^ y * 19349663u) * 2654435761u;
            return testing::Rgba{uint8_t(h >> 24), uint8_t(h >> 16), uint8_t((x * 10 + y * 5) & 0xFF), 255};
        });
    }

    // Font n from the built-in picture, measured as a loaded font is, so its widths vary.
    void make_proportional_font(int32_t n) {
        PixelImage picture;
        draw_builtin_font(picture);
        // Narrow some glyphs to their ink: clear columns 5 and 6 of 'i', 'l' and '.'.
        for (int c : {'i', 'l', '.'})
            for (int y = 0; y < 8; ++y)
                for (int x = 5; x < 8; ++x) {
                    uint8_t* p = picture.at((c % 16) * 8 + x, (c / 16) * 8 + y);
                    p[0] = p[1] = p[2] = p[3] = 0;
                }
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(encode_png(picture, bytes));
        const std::string path = "/tmp/qnb_golden_font_" + std::to_string(qnb::os::current_process_id()) + ".png";
        {
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        load_font(RtString(path), n);
        std::remove(path.c_str());
    }

    // Every window pixel, RGBA, rows from the top.
    PixelImage window_picture() {
        PixelImage image;
        image.resize(kWidth, kHeight);
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        flush();
        select_read_buffer();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(&rgba[size_t(kHeight - 1 - y) * kWidth * 4], size_t(kWidth) * 4, image.row(y));
        image.alpha_from_file = true;
        return image;
    }

    // Linux (llvmpipe) compares with `tolerance`; the browser allows `browser_pixels` pixels
    // beyond kBrowserLowBits, by any amount.
    void expect_matches_golden(const std::string& name, Tolerance tolerance, int browser_pixels) {
        const PixelImage actual = window_picture();
        const fs::path golden = fs::path(QNB_SOURCE_DIR) / "tests/gfx2d/fixtures/golden" / (name + ".png");
        if (const char* write = std::getenv("QNB_WRITE_GOLDEN"); write != nullptr && std::string(write) == "1") {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(encode_png(actual, bytes));
            fs::create_directories(golden.parent_path());
            ASSERT_TRUE(write_file_replacing(golden.string(), bytes));
            return;
        }
        std::ifstream in(golden, std::ios::binary);
        ASSERT_TRUE(in) << "no golden picture " << golden;
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PixelImage expected;
        ASSERT_TRUE(decode_png(bytes.data(), bytes.size(), expected, kNoColourKey, golden.string().c_str()));
        ASSERT_EQ(expected.width, kWidth);
        ASSERT_EQ(expected.height, kHeight);
        int differing = 0, worst = 0, beyond_low_bits = 0, listed = 0;
        std::string first;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* a = actual.at(x, y);
                const uint8_t* e = expected.at(x, y);
                int delta = 0;
                for (int c = 0; c < 4; ++c) delta = std::max(delta, std::abs(int(a[c]) - int(e[c])));
                if (delta == 0) continue;
                ++differing;
                if (delta > kBrowserLowBits) ++beyond_low_bits;
                worst = std::max(worst, delta);
                // The first few that count (in the browser, those beyond the low bits).
                if ((!in_browser_ || delta > kBrowserLowBits) && ++listed <= 8) {
                    char line[96];
                    std::snprintf(line, sizeof line, " (%d,%d) %02x%02x%02x%02x want %02x%02x%02x%02x", x, y, a[0], a[1],
                                  a[2], a[3], e[0], e[1], e[2], e[3]);
                    first += line;
                }
            }
        // One line a scene, for the browser run's summary of how far each one is from its picture.
        std::printf("golden scene %s: %d pixels differ, %d by more than %d, largest channel difference %d\n",
                    name.c_str(), differing, beyond_low_bits, kBrowserLowBits, worst);
        std::fflush(stdout);
        if (in_browser_) tolerance = Tolerance{browser_pixels, 255};
        const int counted = in_browser_ ? beyond_low_bits : differing;
        const bool within = counted <= tolerance.pixels && worst <= tolerance.channel;
        if (!within) {
            // The picture drawn, beside the build, to look at.
            const fs::path out = fs::path(QNB_BINARY_DIR) / "golden_actual" / (name + ".png");
            fs::create_directories(out.parent_path());
            std::vector<uint8_t> png;
            if (encode_png(actual, png)) write_file_replacing(out.string(), png);
        }
        EXPECT_TRUE(within) << name << ": " << counted << " pixels differ" << (in_browser_ ? " beyond the low bits" : "")
                            << " (allowed " << tolerance.pixels
                            << "), largest channel difference " << worst << " (allowed " << tolerance.channel
                            << "):" << first;
    }

    bool in_browser_ = false;
};

// --- the scenes -------------------------------------------------------------------------

constexpr int kW = 64;  // the fixture's window
constexpr int kH = 48;

void clear_window() {
    flush();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// A background of four coloured bands to blend over.
void bands() {
    set_alpha_mode(0);
    draw_rect(0, 0, kW, 12, 0x203040);
    draw_rect(0, 12, kW, 12, 0x00C0FF);
    draw_rect(0, 24, kW, 12, 0xFFFFFF);
    draw_rect(0, 36, kW, 12, 0x602080);
}

void forms(bool smooth) {
    set_smoothing(smooth);
    draw_sprite(kTile, 2, 2);
    draw_sprite_stretched(kTile, 20, 1, 25, 9);
    draw_sprite_stretched(kTile, 62, 2, -10, 7);  // negative sizes mirror
    draw_sprite_zoomed(kTile, 50, 14, 0.75, 1.5);
    draw_frame(kSheet, 1, 2, 18);
    draw_frame(kSheet, 3, 20, 14);
    draw_frame_stretched(kSheet, 2, 36, 30, 11, 17);
    draw_sprite_zoomed(kPicture, 2, 36, 1.0, 0.5);
    draw_frame_stretched(kSheet, 0, 18, 32, 7, 5);
}

void rotated(bool smooth) {
    set_smoothing(smooth);
    draw_sprite_rotated(kTile, 4, 4, 30.0);
    draw_sprite_rotozoom(kTile, 28, 2, -45.0, 1.3);
    draw_sprite_rotozoom(kPicture, 40, 20, 90.0, 0.9);
    draw_sprite_rotated(kPicture, 6, 24, 200.0);
    draw_frame_rotozoom(kSheet, 3, 24, 26, 60.0, 0.8);
    draw_frame_rotozoom(kSheet, 1, 46, 4, -15.0, 1.0);
}

void scene_forms_nearest() {
    forms(false);
}

void scene_forms_smooth() {
    forms(true);
}

void scene_rotated_nearest() {
    rotated(false);
}

void scene_rotated_smooth() {
    rotated(true);
}

void scene_blend_modes() {
    bands();
    const double modes[] = {0.0, 0.5, 1.0, -0.5, -1.0, -2.0, 0.25};
    int x = 1;
    for (double mode : modes) {
        set_alpha_mode(mode);
        draw_sprite(kTile, x - 2, 2);
        draw_rect(x, 16, 6, 14, 0x4080FF);
        draw_sprite_stretched(kFade, x, 32, 8, 12);
        draw_line(x, 46, x + 7, 40, 0x00FF00);
        x += 9;
    }
}

void scene_alpha_test() {
    bands();
    set_smoothing(false);
    const double thresholds[] = {0.05, 0.5, 0.0, 0.9, 1.0, -1.0};
    int y = 1;
    for (double t : thresholds) {
        set_alpha_test(t);
        set_alpha_mode(0);
        draw_sprite_stretched(kFade, 1, y, 30, 6);
        set_alpha_mode(-1);
        draw_sprite_stretched(kFade, 33, y, 30, 6);
        y += 8;
    }
    set_alpha_test(0.5);
    set_alpha_mode(-0.4);  // the level multiplies texel alpha before the test
    draw_sprite(kTile, 44, 30);
}

void scene_colour_key() {
    bands();
    // Key-coloured rectangles write alpha 0 whatever the test; pixels, lines and polygon
    // vertices in the key are transparent too.
    draw_rect(4, 4, 20, 20, kDefaultColourKey);
    draw_pixel(30, 5, kDefaultColourKey);
    draw_line(30, 8, 60, 8, kDefaultColourKey);
    set_alpha_test(1.0);
    draw_line(30, 10, 60, 14, kDefaultColourKey);
    set_alpha_mode(-1);
    draw_rect(26, 18, 10, 10, kDefaultColourKey);
    begin_polygon(-1, 0);
    polygon_vertex(40, 20, 0, 0, 0xFF0000);
    polygon_vertex(62, 20, 0, 0, kDefaultColourKey);
    polygon_vertex(62, 44, 0, 0, 0x00FF00);
    polygon_vertex(40, 44, 0, 0, 0xFFFFFF);
    end_polygon();
    // With no key every colour draws.
    set_colour_key(kNoColourKey);
    set_alpha_mode(0);
    set_alpha_test(0.05);
    draw_rect(4, 30, 12, 12, kDefaultColourKey);
    draw_line(18, 30, 30, 42, kDefaultColourKey);
    set_colour_key(0x00C0FF);
    draw_rect(20, 26, 6, 6, 0x00C0FF);
    set_colour_key(kDefaultColourKey);
}

void turned_scene(int32_t orientation) {
    set_orientation(orientation);
    int32_t w = 0, h = 0;
    get_target_size(-1, w, h);
    draw_rect(0, 0, w, h, 0x302010);
    draw_rect(2, 2, 10, 6, 0x0000FF);
    draw_line(0, h - 1, w - 1, 0, 0x00FF00);
    draw_pixel(w - 1, h - 1, 0xFFFFFF);
    draw_sprite(kTile, 14, 3);
    draw_sprite_stretched(kPicture, 2, 12, 20, 10);
    draw_frame(kSheet, 2, w - 18, h - 18);
    print_text("Ab", 3, double(h - 10), false);
    set_viewport(4, 24, 18, 12);
    draw_rect(0, 0, 100, 100, 0x808080);
    draw_sprite(kTile, 8, 4);
    set_viewport(0, 0, 0, 0);
}

void scene_orientation_0() {
    turned_scene(0);
}

void scene_orientation_1() {
    turned_scene(1);
}

void scene_orientation_2() {
    turned_scene(2);
}

void scene_orientation_3() {
    turned_scene(3);
}

void scene_viewport() {
    bands();
    set_viewport(8, 6, 30, 20);
    draw_rect(-5, -5, 100, 100, 0x101010);
    draw_sprite(kPicture, 20, 10);
    print_text("viewport", -3, 2, true);
    draw_line(0, 0, 29, 19, 0xFFFF00);
    set_viewport(40, 30, 20, 14);
    draw_sprite_stretched(kTile, -4, -4, 40, 30);
    set_viewport(0, 0, 0, 0);
    draw_pixel(63, 47, 0x0000FF);
}

void screen_scene() {
    create_screen(0, kScreenSprite, 40, 30);
    use_screen(0);
    set_alpha_mode(0);
    draw_rect(0, 0, 40, 30, 0x404000);
    draw_sprite(kTile, 2, 2);
    draw_frame_stretched(kSheet, 1, 20, 4, 18, 10);
    draw_rect(6, 18, 12, 8, kDefaultColourKey);  // transparent hole in the screen
    print_text("scr", 20, 18, false);
    draw_line(0, 29, 39, 15, 0x00FFFF);
    use_screen(-1);
}

void scene_screen_framebuffer() {
    ASSERT_TRUE(framebuffers_available());
    bands();
    screen_scene();
    set_alpha_mode(-1);
    draw_sprite(kScreenSprite, 2, 2);
    set_smoothing(false);
    draw_sprite_stretched(kScreenSprite, 40, 20, 22, 26);
}

void scene_screen_back_buffer() {
    force_framebuffer_fallback(true);
    bands();
    screen_scene();
    set_alpha_mode(-1);
    draw_sprite(kScreenSprite, 22, 16);
    force_framebuffer_fallback(false);
}

void text_scene(bool proportional) {
    set_font(proportional ? 1 : 0);
    print_text("Hello, ilk.", 0.5, 0.2, proportional);
    print_text("0123456789:;<=>?", 2, 9, proportional);
    set_alpha_mode(0.6);
    print_text("additive ABCxyz", 1, 17, proportional);
    set_alpha_mode(-0.5);
    print_text("half ~{|}", 3, 25, proportional);
    set_alpha_mode(0);
    print_text("\xC1\xE2\xA0 stops\x80here", 2, 33, proportional);  // high bytes; 128 ends it
    print_text("a line far longer than the window is wide", -20, 40, proportional);
}

void scene_text_fixed() {
    text_scene(false);
}

void scene_text_proportional() {
    text_scene(true);
}

void scene_polygons() {
    bands();
    // Untextured fan with vertex colours.
    begin_polygon(-1, 0);
    polygon_vertex(12, 2, 0, 0, 0x0000FF);
    polygon_vertex(22, 10, 0, 0, 0x00FF00);
    polygon_vertex(14, 20, 0, 0, 0xFF0000);
    polygon_vertex(2, 14, 0, 0, 0xFFFFFF);
    end_polygon();
    // Textured strip in two pieces.
    set_smoothing(false);
    begin_polygon(kPicture, 2);
    polygon_vertex(26, 2, 0, 0, 0xFFFFFF);
    polygon_vertex(44, 4, 24, 0, 0xFFFFFF);
    polygon_vertex(26, 16, 0, 18, 0xFFFFFF);
    polygon_vertex(40, 18, 24, 18, 0xFFFFFF);
    polygon_new_strip();
    polygon_vertex(48, 2, 0, 0, 0xFFFFFF);
    polygon_vertex(62, 2, 12, 0, 0xFFFFFF);
    polygon_vertex(48, 20, 0, 9, 0xFFFFFF);
    polygon_vertex(62, 20, 12, 9, 0xFFFFFF);
    end_polygon();
    // Triangles at half alpha, textured and tinted, smoothed.
    set_smoothing(true);
    set_alpha_mode(-0.5);
    begin_polygon(kTile, 1);
    polygon_vertex(2, 24, 0, 0, 0xFFFFFF);
    polygon_vertex(30, 26, 16, 0, 0xFFFFFF);
    polygon_vertex(4, 46, 0, 12, 0xFFFFFF);
    polygon_vertex(34, 24, 0, 0, 0x80FF80);
    polygon_vertex(62, 30, 16, 6, 0xFFFFFF);
    polygon_vertex(40, 46, 8, 12, kDefaultColourKey);
    end_polygon();
    // Unknown mode draws nothing.
    begin_polygon(-1, 9);
    polygon_vertex(0, 0, 0, 0, 0xFFFFFF);
    polygon_vertex(60, 0, 0, 0, 0xFFFFFF);
    polygon_vertex(60, 40, 0, 0, 0xFFFFFF);
    end_polygon();
}

void scene_primitives() {
    draw_rect(0, 0, kW, kH, 0x102030);
    for (int i = 0; i < 16; ++i) draw_pixel(i * 4, 1, 0x00FF00 + i * 16);
    draw_line(2, 4, 40, 4, 0xFF0000);
    draw_line(2, 6, 2, 30, 0x0000FF);
    draw_line(5, 8, 30, 20, 0xFFFFFF);
    draw_line(30, 30, 6, 12, 0xFFFF00);
    draw_line(50, 10, 50, 10, 0xFF00FF);
    draw_line(60, 6, 44, 40, 0x00FFFF);
    draw_rect(10, 34, -6, 8, 0x808000);
    draw_rect(20, 46, 9, -10, 0x008080);
    draw_rect(34, 34, 0, 5, 0xFFFFFF);
    set_alpha_mode(-0.5);
    draw_rect(8, 22, 30, 20, 0xFF8000);
    draw_line(0, 47, 63, 20, 0xFFFFFF);
    set_alpha_mode(0.5);
    draw_rect(40, 26, 20, 18, 0x0040FF);
    draw_pixel(45, 30, 0xFFFFFF);
}

void scene_background_tiles() {
    forms(false);
    background_from_screen();
    clear_window();
    set_alpha_mode(-0.5);
    draw_background(0);
    draw_sprite(kPicture, 30, 20);  // after the background: opaque, as it leaves the mode
}

void scene_grab_and_redraw() {
    bands();
    draw_sprite(kPicture, 4, 4);
    draw_rect(10, 10, 4, 4, kDefaultColourKey);
    grab_sprite(kGrabbed, 2, 2, 28, 22);
    draw_rect(0, 0, 8, 8, 0xFFFFFF);
    set_alpha_mode(-1);
    draw_sprite(kGrabbed, 34, 2);
    draw_sprite_stretched(kGrabbed, 34, 26, 28, 20);
}

// The disk's track screen in small: picture, picture stretched, two veiled boxes, text.
void scene_track_screen() {
    draw_sprite(kPicture, 0, 0);
    draw_sprite_stretched(kPicture, 0, 0, kW, kH);
    set_alpha_mode(-0.4);
    draw_rect(3, 1, 50, 18, 0x0A0A0A);
    draw_rect(54, 4, 8, 10, 0x0A0A0A);
    set_alpha_mode(1.0);
    print_text("Artist: x", 4, 2, false);
    print_text("Title: y", 4, 10, false);
    print_text("#1", 55, 5, false);
}

struct GoldenScene {
    const char* name;  // also the picture's file name
    void (*draw)();
    Tolerance tolerance;
    int browser_pixels;  // pixels allowed beyond kBrowserLowBits in the browser
};

// The browser column: how many pixels the browser's WebGL on its software device (SwiftShader
// through ANGLE, as tests/web runs it) draws differently by more than the low bits, measured
// there and rounded up a little. The reasons, by scene:
//  - nearest filtering with pixel centres exactly on texel edges (a stretch of 16 texels to 10,
//    30 or 14 pixels puts whole columns there; so do the turned sprites): the device takes the
//    other texel, so those pixels show the neighbouring texel's colour (forms_nearest and
//    background_tiles drawn from it, alpha_test, where the other texel's alpha may also pass or
//    fail the test, polygons' second strip, rotated_nearest);
//  - linear filtering weighs texels with fewer bits: up to 17 apart where neighbouring texels
//    differ most (forms_smooth, rotated_smooth, the screens drawn stretched);
//  - an edge of a turned sprite running through a pixel centre: the device draws that pixel
//    where llvmpipe leaves it, or the other way round (two pixels of rotated_smooth);
//  - a line's last pixel: the diagonal of the orientation scenes and one line of primitives end
//    one pixel apart.
const GoldenScene kScenes[] = {
    {"forms_nearest", scene_forms_nearest, {}, 120},
    {"forms_smooth", scene_forms_smooth, {}, 55},
    // The turned corners are computed on the processor in double precision, where the driver
    // used to turn them with its single-precision matrix. With nearest filtering a pixel centre
    // that falls within rounding distance of a texel edge (the 45 degree sprite has a row of
    // them) may take the neighbouring texel; no edge moves and linear filtering hides it.
    {"rotated_nearest", scene_rotated_nearest, {24, 255}, 30},
    {"rotated_smooth", scene_rotated_smooth, {}, 440},
    {"blend_modes", scene_blend_modes, {}, 0},
    {"alpha_test", scene_alpha_test, {}, 250},
    {"colour_key", scene_colour_key, {}, 0},
    {"orientation_0", scene_orientation_0, {}, 1},
    {"orientation_1", scene_orientation_1, {}, 1},
    {"orientation_2", scene_orientation_2, {}, 1},
    {"orientation_3", scene_orientation_3, {}, 1},
    {"viewport", scene_viewport, {}, 0},
    {"screen_framebuffer", scene_screen_framebuffer, {}, 70},
    {"screen_back_buffer", scene_screen_back_buffer, {}, 45},
    {"text_fixed", scene_text_fixed, {}, 0},
    {"text_proportional", scene_text_proportional, {}, 0},
    {"polygons", scene_polygons, {}, 45},
    {"primitives", scene_primitives, {}, 1},
    {"background_tiles", scene_background_tiles, {}, 110},
    {"grab_and_redraw", scene_grab_and_redraw, {}, 0},
    {"track_screen", scene_track_screen, {}, 0},
};

TEST_P(GoldenScenes, DrawTheKeptPicture) {
    const GoldenScene& scene = kScenes[GetParam()];
    scene.draw();
    expect_matches_golden(scene.name, scene.tolerance, scene.browser_pixels);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GoldenScenes, ::testing::Range(size_t(0), std::size(kScenes)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(kScenes[info.param].name); });

}  // namespace
}  // namespace qnb
