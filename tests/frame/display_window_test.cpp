// The window and its OpenGL context under a real X server: fullscreen and back keeps
// textures, a missing fullscreen mode falls back to a window, the window is not resizable,
// the 2D defaults match the switch cache, the software-driver warning is given once, and
// focus changes pause and resume through the message pump.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>

#include <string>
#include <vector>

#include "frame_test_env.h"
#include "runtime/frame/display.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/message_pump.h"
#include "runtime/frame/pause_events.h"
#include "runtime/frame/software_driver_warning.h"
#include "runtime/gfx2d/default_state.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_state.h"
#include "runtime/input/event_listeners.h"

namespace qnb {
namespace {

using testing_frame::read_file;

class DisplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = testing_frame::use_private_tmpdir();
        OpenGLVoredura& d = create_display();
        ASSERT_TRUE(open_display(d, nullptr, 320, 240, 0, 60, 0, 0)) << SDL_GetError();
        set_windowed(d);
        // Keep the pointer off the window: on a screen without a window manager the window
        // under the pointer takes the focus, and real focus events would mix with the test's.
        // Other programs on the same screen may still take the focus, so focus changes do not
        // pause these frames unless a test asks for it.
        SDL_WarpMouseGlobal(0, 0);
        set_auto_pause(0);
    }
    void TearDown() override {
        set_auto_pause(1);
        destroy_display();
        testing_frame::remove_private_tmpdir(folder_);
    }
    OpenGLVoredura& d() { return *display(); }
    std::string log() const { return read_file(folder_ + "/ErrorLog.txt"); }

    std::string folder_;
};

// A 2 x 2 texture with four distinct colours.
const unsigned char kTexels[16] = {255, 0,   0,   255, 0,   255, 0,   255,
                                   0,   0,   255, 255, 255, 255, 255, 255};

GLuint make_texture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kTexels);
    return texture;
}

std::vector<unsigned char> texture_pixels(GLuint texture) {
    std::vector<unsigned char> pixels(16, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(DisplayWindow, FullscreenAndBackKeepsTexturesValid) {
    GLuint texture = make_texture();
    int desktop_width = 0;
    int desktop_height = 0;
    get_desktop_size(desktop_width, desktop_height);
    ASSERT_GT(desktop_width, 0);

    set_display_mode(d(), desktop_width, desktop_height, 0, 1);
    ASSERT_EQ(is_fullscreen_mode(), 1) << log();
    EXPECT_EQ(d().width, desktop_width);
    present_frame();
    EXPECT_TRUE(glIsTexture(texture));

    set_display_mode(d(), 320, 240, 0, 0);
    EXPECT_EQ(is_fullscreen_mode(), 0);
    present_frame();
    ASSERT_TRUE(glIsTexture(texture));
    std::vector<unsigned char> pixels = texture_pixels(texture);
    EXPECT_EQ(pixels, std::vector<unsigned char>(kTexels, kTexels + 16));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(DisplayWindow, MissingFullscreenModeFallsBackToAWindow) {
    EXPECT_FALSE(set_fullscreen(d()));  // 320 x 240 is no mode of the virtual screen
    EXPECT_EQ(is_fullscreen_mode(), 0);
    EXPECT_NE(log().find("No Fullscreen Mode available\n"), std::string::npos);
    EXPECT_EQ(SDL_GetWindowFlags(d().window) & SDL_WINDOW_FULLSCREEN, 0u);
    EXPECT_NE(SDL_GetWindowFlags(d().window) & SDL_WINDOW_SHOWN, 0u);
}

TEST_F(DisplayWindow, WindowedModeIsCentredAndNotResizable) {
    set_display_mode(d(), 400, 300, 0, 0);
    Uint32 flags = SDL_GetWindowFlags(d().window);
    EXPECT_EQ(flags & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d().window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    SDL_Rect area{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(d().window, &x, &y);
    EXPECT_NEAR(x, area.x + (area.w - 400) / 2, 1);
    EXPECT_NEAR(y, area.y + (area.h - 300) / 2, 1);
}

TEST_F(DisplayWindow, SetScreenStoresTheSettingsAndResizesTheWindow) {
    set_screen(400, 300, 0);
    EXPECT_EQ(project_settings().screen_width, 400);
    EXPECT_EQ(project_settings().screen_height, 300);
    EXPECT_EQ(project_settings().fullscreen, 0);
    EXPECT_EQ(d().width, 400);
    EXPECT_EQ(d().height, 300);
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(d().window, &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    // The viewport follows the new size.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 400);
    EXPECT_EQ(viewport[3], 300);
}

TEST_F(DisplayWindow, MultisamplingFallsBackToFewerSamplesUntilAWindowOpens) {
    // Far more samples than any driver offers: the count is halved until a window opens
    // (with no multisampling at the end, if need be).
    close_display(d());
    ASSERT_TRUE(open_display(d(), nullptr, 320, 240, 0, 60, 4096, 0)) << SDL_GetError();
    ASSERT_NE(d().window, nullptr);
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_GE(samples, 0);
    EXPECT_LT(samples, 4096);
    EXPECT_EQ(d().multisample_count, 4096);
}

TEST_F(DisplayWindow, ResetStateMatchesTheSwitchCache) {
    // Change switches behind the cache's back, then reset.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glEnable(GL_ALPHA_TEST);
    set_draw_alpha_level(kNoAlphaTest);
    reset_gl_state(d());
    const GLenum caps[] = {GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_FOG, GL_LINE_SMOOTH,
                           GL_STENCIL_TEST, GL_LIGHTING, GL_DITHER, GL_BLEND, GL_TEXTURE_2D};
    for (GLenum cap : caps) {
        int32_t cached = gl_cached_state(cap);
        ASSERT_NE(cached, GlSwitchCache::kUnknown) << cap;
        EXPECT_EQ(glIsEnabled(cap) ? 1 : 0, cached) << cap;
    }
    // The alpha test is the 2D program's (0.05 is 13 in 8-bit steps); the fixed-function one,
    // which would apply after the program, is off.
    EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
    EXPECT_EQ(draw_alpha_level(), 13.0f);
    // The cache now spares OpenGL the calls that change nothing, and passes real changes.
    gl_enable_cached(GL_BLEND, true);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    gl_enable_cached(GL_BLEND, false);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(DisplayWindow, SoftwareDriverWarningIsGivenOncePerRun) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(renderer, nullptr);
    std::string name = renderer;
    // The window is opened again: no second warning for the new window.
    close_display(d());
    ASSERT_TRUE(open_display(d(), nullptr, 320, 240, 0, 60, 0, 0));
    EXPECT_FALSE(warn_if_software_driver(name.c_str(), d().window));
    EXPECT_EQ(software_warning_given(), is_software_renderer(name.c_str())) << name;
    std::string text = log();
    const std::string line = "*** OpenGL Software Emulation - update driver!\n";
    size_t first = text.find(line);
    if (first != std::string::npos) {
        EXPECT_EQ(text.find(line, first + 1), std::string::npos);
    }
}

std::vector<std::string> g_events;
void on_pause() { g_events.push_back("pause"); }
void on_resume() { g_events.push_back("resume"); }
int g_hook_calls = 0;
int g_listened = 0;
void hook() { ++g_hook_calls; }
void listener(const SDL_Event&) { ++g_listened; }
const HandlerEntry kHandlers[] = {{on_pause, "QNB_ON_PAUSE"},
                                  {on_resume, "QNB_ON_RESUME"},
                                  {hook, "QNB_WIN32_MSG"},
                                  {nullptr, nullptr}};

void push_focus(OpenGLVoredura& d, Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(d.window);
    event.window.event = which;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST_F(DisplayWindow, FocusChangesPauseAndResumeUnlessDebugBuild) {
    struct Case {
        int debug_build;
        int auto_pause;
        std::vector<std::string> events;
        const char* paused_caption;
    };
    const Case cases[] = {
        {0, 1, {"pause", "resume"}, "game <pause>"},
        {1, 1, {}, "game"},   // debug builds keep running without the focus
        {0, 0, {}, "game"},   // auto-pause off
    };
    set_handler_table(kHandlers);
    caption_string() = "game";
    for (const Case& c : cases) {
        g_events.clear();
        project_settings().debug_build = c.debug_build;
        set_auto_pause(c.auto_pause);
        SDL_SetWindowTitle(d().window, "game");
        pump_messages(&d(), nullptr);

        push_focus(d(), SDL_WINDOWEVENT_FOCUS_LOST);
        pump_messages(&d(), message_handler());
        EXPECT_EQ(is_paused(), c.events.size() == 2) << c.debug_build << c.auto_pause;
        EXPECT_STREQ(SDL_GetWindowTitle(d().window), c.paused_caption);

        push_focus(d(), SDL_WINDOWEVENT_FOCUS_GAINED);
        pump_messages(&d(), message_handler());
        EXPECT_FALSE(is_paused());
        EXPECT_STREQ(SDL_GetWindowTitle(d().window), "game");
        EXPECT_EQ(g_events, c.events) << c.debug_build << c.auto_pause;
    }
    set_handler_table(nullptr);
}

void resume_on_user_event(const SDL_Event& event) {
    if (event.type == SDL_USEREVENT) set_pause(0);
}

TEST_F(DisplayWindow, PausedFrameHoldsWhilePumpingUntilResumed) {
    set_handler_table(kHandlers);
    // Resumed by the test's own event (auto-pause is off, so no real focus change can pause
    // it again).
    add_event_listener(resume_on_user_event);
    g_events.clear();
    set_pause(1);
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    present_frame();  // holds in the idle step until the pumped event resumes the program
    EXPECT_FALSE(is_paused());
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause", "resume"}));
    remove_event_listener(resume_on_user_event);
    set_handler_table(nullptr);
}

TEST_F(DisplayWindow, HookAndListenersSeeEveryPumpedEvent) {
    set_handler_table(kHandlers);
    add_event_listener(listener);
    pump_messages(&d(), nullptr);
    g_hook_calls = 0;
    g_listened = 0;
    for (int i = 0; i < 3; ++i) {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    present_frame();
    EXPECT_GE(g_listened, 3);
    EXPECT_EQ(g_hook_calls, g_listened);  // the hook ran once before each event was taken
    remove_event_listener(listener);
    set_handler_table(nullptr);
}

}  // namespace
}  // namespace qnb

namespace qnb {
namespace {

TEST_F(DisplayWindow, ResettingTheStateKeepsATurnedDisplayTurned) {
    // A quarter turn maps drawing coordinates onto the window turned; the reset that every
    // frame ends with must keep the turn, so point (0, 0) lands where the turn puts it.
    for (int32_t orientation : {1, 0}) {
        set_orientation(orientation);
        reset_gl_state(d());
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        draw_rect(0, 0, 1, 1, 0xFFFFFF);
        flush();  // the read below is OpenGL of the test's own
        std::vector<unsigned char> rgba(size_t(320) * 240 * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 320, 240, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int32_t want_x = 0, want_y = 0;
        map_screen_point(orientation, 0, 0, 320, 240, &want_x, &want_y);
        const size_t at = (size_t(239 - want_y) * 320 + size_t(want_x)) * 4;
        EXPECT_EQ(rgba[at], 255) << "orientation " << orientation;
        int32_t x = -1, y = -1, width = 0, height = 0;
        get_viewport(x, y, width, height);
        EXPECT_EQ(width, orientation == 1 ? 240 : 320);
        EXPECT_EQ(height, orientation == 1 ? 320 : 240);
    }
}

}  // namespace
}  // namespace qnb
