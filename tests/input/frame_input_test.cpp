// Input through the frame loop under a real X server: events pushed into SDL's queue reach
// key_down, inkey and the mouse through present_frame, and the quit keys end the program.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "runtime/core/last_error.h"
#include "runtime/frame/display.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/pause_events.h"
#include "runtime/input/input.h"
#include "support/environment_changes.h"

namespace qnb {
namespace {

class FrameInput : public ::testing::Test {
protected:
    void SetUp() override {
        qnb::test::set_env("QUENBIT_NO_MESSAGE_BOX", "1");
        OpenGLVoredura& d = create_display();
        ASSERT_TRUE(open_display(d, nullptr, 320, 240, 0, 60, 0, 0)) << SDL_GetError();
        set_windowed(d);
        set_auto_pause(0);
    }
    void TearDown() override {
        free_input();
        destroy_display();
    }
    static uint32_t window_id() { return SDL_GetWindowID(display()->window); }
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void focus() {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window_id();
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        push(e);
    }
    static void key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        push(e);
    }
    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window_id();
        SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
        push(e);
    }
    static void motion(int x, int y, int xrel, int yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window_id();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        push(e);
    }
    // Another test's window on the same X server can take the keyboard focus at any moment,
    // and without focus the snapshot rightly keeps its old state; so a key state is awaited
    // over a few frames, each with the focus handed back first.
    static bool frames_until(const std::function<bool()>& done) {
        for (int frame = 0; frame < 20; ++frame) {
            focus();
            present_frame();
            if (done()) return true;
        }
        return false;
    }
    static std::string typed() {
        std::string read;
        for (RtString c = inkey(); c.length() != 0; c = inkey()) read += c.str();
        return read;
    }
};

TEST_F(FrameInput, KeysAndTypedCharactersArriveThroughPresentFrame) {
    start_input(display()->window, false);
    focus();
    key(SDL_SCANCODE_RIGHT, true);
    text("Abc");
    key(SDL_SCANCODE_RETURN, true);
    EXPECT_TRUE(frames_until([] { return key_down(205) == 1 && key_down(28) == 1; }));
    EXPECT_EQ(key_down(203), 0);
    EXPECT_EQ(typed(), "Abc\n");

    key(SDL_SCANCODE_RIGHT, false);
    key(SDL_SCANCODE_RETURN, false);
    EXPECT_TRUE(frames_until([] { return key_down(205) == 0 && key_down(28) == 0; }));

    text("0123456789abcdefghij");  // 20 characters before the program reads
    present_frame();
    EXPECT_EQ(typed(), "0123456789abcdef");
}

TEST_F(FrameInput, HiddenPointerStopsAtTheWindowEdge) {
    start_input(display()->window, true);
    present_frame();
    motion(0, 0, 100, 100);
    present_frame();
    motion(0, 0, 10000, 10000);
    present_frame();
    EXPECT_EQ(mouse_value(0), 320);
    EXPECT_EQ(mouse_value(1), 240);
    motion(0, 0, -30, -40);
    present_frame();
    EXPECT_EQ(mouse_value(0), 290);
    EXPECT_EQ(mouse_value(1), 200);
}

// The quit keys end the process, so each case runs whole in the death test's child: a parent
// holding SDL's threads cannot fork safely.
class FrameQuitKeys : public FrameInput {
protected:
    void SetUp() override {}
    void TearDown() override {}
    static void open_window() {
        qnb::test::set_env("QUENBIT_NO_MESSAGE_BOX", "1");
        OpenGLVoredura& d = create_display();
        if (!open_display(d, nullptr, 320, 240, 0, 60, 0, 0)) std::exit(3);
        set_windowed(d);
        set_auto_pause(0);
        start_input(d.window, false);
        focus();
    }
};

TEST_F(FrameQuitKeys, EscapeEndsTheProgramUnlessSwitchedOff) {
    auto run = [] {
        open_window();
        set_escape_quits(0);
        key(SDL_SCANCODE_ESCAPE, true);
        // Escape is only a key while escape_quits is off.
        if (!frames_until([] { return key_down(1) == 1; })) std::exit(4);
        set_escape_quits(1);
        frames_until([] { return false; });
        std::exit(5);  // not reached when Escape ends the program
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(FrameQuitKeys, AltF4EndsTheProgramAlways) {
    auto run = [] {
        open_window();
        set_escape_quits(0);
        key(SDL_SCANCODE_LALT, true);
        key(SDL_SCANCODE_F4, true);
        frames_until([] { return false; });
        std::exit(5);  // not reached when Alt+F4 ends the program
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qnb
