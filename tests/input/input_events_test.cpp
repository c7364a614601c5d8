// Input fed with real SDL events: key codes and the query counter, typed characters, mouse
// clamping and wheel, and a virtual joystick.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/input/input.h"
#include "runtime/input/input_state.h"
#include "support/environment_changes.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

// Every case runs against a 640 x 480 window, and the mouse clamps below are checked against that
// size. TearDown quits SDL, so each case starts SDL again from nothing.
class InputEvents : public ::testing::Test {
protected:
    void SetUp() override {
        reset_render_state();
        render_state().window_width = 640;
        render_state().window_height = 480;
    }
    void TearDown() override {
        free_input();
        SDL_Quit();
    }

    // A pushed event waits in SDL's queue until the input code reads it. The input code reads the
    // queue during poll_input_devices or pump, and also when the mouse is queried.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The window id stays 0 because every case here starts input with no window.
    static void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        push(e);
    }
    // Sets the keycode SDL maps the scancode to, as a real key event carries both.
    static void key(SDL_Scancode scancode, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = scancode;
        e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        push(e);
    }
    // A shown pointer reads the absolute x and y. A hidden pointer adds up the relative xrel and
    // yrel.
    static void motion(int x, int y, int xrel, int yrel) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = xrel;
        e.motion.yrel = yrel;
        push(e);
    }
    static void button(uint8_t which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void wheel(int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        push(e);
    }
    // What the frame's message pump does with each queued event.
    static void pump() {
        // Drains the whole queue in push order before returning.
        SDL_Event e;
        while (SDL_PollEvent(&e)) input_handle_event(e);
    }
};

// Space reads as code 57, Left as 203 and Right as 205.
TEST_F(InputEvents, KeysReachKeyDownByTheirCodesOnlyWithFocus) {
    start_input(nullptr, false);
    key(SDL_SCANCODE_SPACE, true);
    key(SDL_SCANCODE_LEFT, true);
    poll_input_devices();
    EXPECT_EQ(key_down(57), 0) << "no keyboard focus yet: the snapshot stays empty";

    // With focus, the next poll takes a snapshot that includes both queued presses.
    focus(true);
    poll_input_devices();
    EXPECT_EQ(key_down(57), 1);
    EXPECT_EQ(key_down(203), 1);
    // A code of 459 is 203 + 256, and it reads the same as 203.
    EXPECT_EQ(key_down(203 + 256), 1) << "codes are taken mod 256";
    EXPECT_EQ(key_down(205), 0);

    // Focus is lost before Space is released. The release is queued but stays unread until the
    // focus comes back.
    focus(false);
    key(SDL_SCANCODE_SPACE, false);
    poll_input_devices();
    EXPECT_EQ(key_down(57), 1) << "without focus the last snapshot is kept";
    focus(true);
    poll_input_devices();
    EXPECT_EQ(key_down(57), 0);
}

// After the release no frame refreshes the keyboard. Queries 1 to 128 read the old snapshot, and
// only the 129th takes a new one.
TEST_F(InputEvents, ATightKeyLoopSeesAReleaseOnThe129thQuery) {
    start_input(nullptr, false);
    focus(true);
    key(SDL_SCANCODE_RETURN, true);
    poll_input_devices();
    key(SDL_SCANCODE_RETURN, false);  // no frame is presented from here on
    for (int query = 1; query <= 128; ++query) {
        ASSERT_EQ(key_down(28), 1) << "query " << query;
    }
    EXPECT_EQ(key_down(28), 0) << "the 129th query refreshes the keyboard";
}

// What each frame's refresh reads after the presses of that frame: a tap that began and ended
// between two refreshes is down for exactly one, a hold is down on every frame it lasts.
TEST_F(InputEvents, TapsBetweenFramesReadDownOnceAndHoldsEveryFrame) {
    start_input(nullptr, false);
    focus(true);
    poll_input_devices();
    // Each step drives Space and the right mouse button together. Both must give the same reading.
    struct Step {
        int press;    // 1 down, -1 up, 2 down and up, 0 nothing, before this frame's refresh
        int reading;  // what the program reads after the refresh
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"tap inside one frame", {{2, 1}, {0, 0}, {0, 0}}},
        {"hold over three frames", {{1, 1}, {0, 1}, {0, 1}, {-1, 0}, {0, 0}}},
        {"two taps in two frames", {{2, 1}, {2, 1}, {0, 0}}},
        {"release, then a tap and hold", {{1, 1}, {-1, 0}, {2, 1}, {1, 1}, {0, 1}, {-1, 0}}},
    };
    // Every case ends with the key released, so the next case starts from the up state.
    for (const auto& c : cases) {
        int frame = 0;
        for (const Step& step : c.steps) {
            // With press 2, the down and the up are both queued before a single refresh. The
            // refresh must still read down once.
            if (step.press == 1 || step.press == 2) {
                key(SDL_SCANCODE_SPACE, true);
                button(SDL_BUTTON_RIGHT, true);
            }
            if (step.press == -1 || step.press == 2) {
                key(SDL_SCANCODE_SPACE, false);
                button(SDL_BUTTON_RIGHT, false);
            }
            poll_input_devices();
            // Read twice: reading does not use the tap up, only the next refresh does.
            for (int read = 0; read < 2; ++read) {
                EXPECT_EQ(key_down(57), step.reading) << c.name << ", frame " << frame;
                // Mouse value 4 is the right button, the one pressed with Space in every step.
                EXPECT_EQ(mouse_value(4), step.reading) << c.name << ", frame " << frame;
            }
            ++frame;
        }
    }
}

// Both the press and the release happen while focus is away, so the refresh after focus returns
// never sees the key down.
TEST_F(InputEvents, ATapWhileTheFocusIsAwayDoesNotShowWhenItReturns) {
    start_input(nullptr, false);
    focus(true);
    poll_input_devices();
    focus(false);
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_RETURN, false);
    focus(true);
    poll_input_devices();
    EXPECT_EQ(key_down(28), 0);
}

// The quit keys are read from the polled snapshot, so each press needs a poll before it shows.
TEST_F(InputEvents, QuitKeys) {
    start_input(nullptr, false);
    focus(true);
    poll_input_devices();
    EXPECT_FALSE(escape_key_down());
    key(SDL_SCANCODE_ESCAPE, true);
    poll_input_devices();
    EXPECT_TRUE(escape_key_down());

    key(SDL_SCANCODE_LALT, true);
    poll_input_devices();
    // Left Alt alone does not count as Alt+F4.
    EXPECT_FALSE(alt_f4_down());
    key(SDL_SCANCODE_F4, true);
    poll_input_devices();
    EXPECT_TRUE(alt_f4_down());
    key(SDL_SCANCODE_LALT, false);
    // F4 stays held while the Alt key changes from left to right.
    key(SDL_SCANCODE_RALT, true);
    poll_input_devices();
    EXPECT_FALSE(alt_f4_down()) << "only the left Alt key counts";
}

// The text arrives as UTF-8. The é becomes the single Latin-1 byte 0xE9, and the €, which has no
// Latin-1 byte, is dropped. Return types "\n" and Backspace types 0x08.
TEST_F(InputEvents, TypedTextArrivesAsLatin1ThroughThePump) {
    start_input(nullptr, false);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xc3\xa9\xe2\x82\xac!", sizeof(text.text.text));  // h é € !
    push(text);
    key(SDL_SCANCODE_RETURN, true);
    key(SDL_SCANCODE_BACKSPACE, true);
    key(SDL_SCANCODE_A, true);  // letters type through text input only
    pump();
    std::string read;
    for (RtString c = inkey(); c.length() != 0; c = inkey()) read += c.str();
    EXPECT_EQ(read, "h\xe9!\n\x08");
    // Once the typed characters are used up, inkey keeps returning an empty string.
    EXPECT_EQ(inkey().length(), 0u);
}

// Of 20 characters typed before any read, only the first 16 are kept. The rest are dropped, not
// held for later.
TEST_F(InputEvents, TwentyTypedCharactersBetweenReadsKeepTheFirstSixteen) {
    start_input(nullptr, false);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "abcdefghijklmnopqrst", sizeof(text.text.text));
    push(text);
    pump();
    std::string read;
    for (RtString c = inkey(); c.length() != 0; c = inkey()) read += c.str();
    EXPECT_EQ(read, "abcdefghijklmnop");
}

// With the pointer hidden, the position is built from relative motion only and kept within 0 to
// 640 and 0 to 480.
TEST_F(InputEvents, HiddenPointerAccumulatesMotionClampedToTheWindow) {
    start_input(nullptr, true);
    ASSERT_FALSE(pointer_is_shown());
    int x0 = mouse_value(0), y0 = mouse_value(1);
    motion(0, 0, 30, 40);
    EXPECT_EQ(mouse_value(0), std::min(640, x0 + 30));
    EXPECT_EQ(mouse_value(1), std::min(480, y0 + 40));
    // A move of 5000 overshoots the window and stops at 640 and 480.
    motion(0, 0, 5000, 5000);
    EXPECT_EQ(mouse_value(0), 640);
    EXPECT_EQ(mouse_value(1), 480);
    motion(0, 0, -100, 0);
    // From the clamped 640, moving by -100 gives 540.
    EXPECT_EQ(mouse_value(0), 540) << "motion counts from the clamped edge";
    // A move of -9000 stops at 0 on both axes. The int form of mouse_state reads the same
    // position.
    motion(0, 0, -9000, -9000);
    int x, y, left, right;
    mouse_state(x, y, left, right);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// Starting at 200 x 100, hiding the pointer and moving by 30, -40 gives 230 x 60. Showing the
// pointer again keeps that spot until the next absolute motion.
TEST_F(InputEvents, SwitchingThePointerModeKeepsThePosition) {
    start_input(nullptr, false);
    motion(200, 100, 0, 0);
    EXPECT_EQ(mouse_value(0), 200);
    set_pointer_mode(false);
    EXPECT_FALSE(pointer_is_shown());
    motion(250, 120, 30, -40);  // hidden: only the motion counts
    EXPECT_EQ(mouse_value(0), 230);
    EXPECT_EQ(mouse_value(1), 60);
    set_pointer_mode(true);
    EXPECT_TRUE(pointer_is_shown());
    EXPECT_EQ(mouse_value(0), 230) << "the pointer appears where the hidden mouse was";
    EXPECT_EQ(mouse_value(1), 60);
    motion(10, 20, 5, 5);
    EXPECT_EQ(mouse_value(0), 10) << "shown: the window position counts again";
}

// Mouse value 3 is the left button and value 5 the middle one. mouse_state reports left and right.
TEST_F(InputEvents, ShownPointerReadsWindowPositionButtonsAndWheel) {
    start_input(nullptr, false);
    ASSERT_TRUE(pointer_is_shown());
    motion(100, 50, 3, 3);
    button(SDL_BUTTON_LEFT, true);
    button(SDL_BUTTON_MIDDLE, true);
    double x, y, left, right;
    mouse_state(x, y, left, right);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(mouse_value(5), 1);
    button(SDL_BUTTON_LEFT, false);
    EXPECT_EQ(mouse_value(3), 0);

    // An x of 900 clamps to 640 and a y of -20 clamps to 0.
    motion(900, -20, 0, 0);
    EXPECT_EQ(mouse_value(0), 640);
    EXPECT_EQ(mouse_value(1), 0);

    // Orientation 2 turns both axes: x 100 reads 640 - 1 - 100 = 539, and y 50 reads 480 - 1 - 50
    // = 429.
    render_state().orientation = 2;
    motion(100, 50, 0, 0);
    EXPECT_EQ(mouse_value(0), 539);
    EXPECT_EQ(mouse_value(1), 429);
    // Orientation is shared render state, so it is set back before the later readings.
    render_state().orientation = 0;

    // One wheel step per poll, whatever the motion: the count is the program's to read.
    wheel(3);
    EXPECT_EQ(mouse_value(2), 1);
    EXPECT_EQ(mouse_value(2), 1);
    wheel(-1);
    wheel(-1);
    EXPECT_EQ(mouse_value(2), 0);
    // Index 9 names no mouse value and reads 0.
    EXPECT_EQ(mouse_value(9), 0);
}

// The controller has 6 axes, 32 buttons and 1 hat. Full-scale axis values map to 1.0 and -1.0, and
// 16384 maps to about 0.5.
TEST_F(InputEvents, VirtualJoystickAxesButtonsAndHat) {
    SDL_SetMainReady();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 32, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    start_input(nullptr, false);
    ASSERT_EQ(joystick_count(), 1);
    SDL_Joystick* joystick = input_state().joysticks[0];

    SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
    SDL_JoystickSetVirtualAxis(joystick, 1, -32768);
    SDL_JoystickSetVirtualAxis(joystick, 2, 16384);
    // Axis 2 reads as joy_z and axis 5 as joy_rz.
    SDL_JoystickSetVirtualAxis(joystick, 5, -16384);
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(joystick, 31, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_RIGHTUP);

    EXPECT_DOUBLE_EQ(joy_x(0), 1.0);
    EXPECT_DOUBLE_EQ(joy_y(0), -1.0);
    EXPECT_NEAR(joy_z(0), 0.5, 0.001);
    EXPECT_NEAR(joy_rz(0), -0.5, 0.001);
    EXPECT_EQ(joy_button(0, 3), 0x80);
    EXPECT_EQ(joy_button(0, 31), 0x80);
    EXPECT_EQ(joy_button(0, 0), 0);
    // Button 32 is one past the last button and reads 0, as does -1.
    EXPECT_EQ(joy_button(0, 32), 0);
    EXPECT_EQ(joy_button(0, -1), 0);
    // Right-up on the hat reads as x 1 and y -1.
    EXPECT_EQ(joy_pov_x(0), 1);
    EXPECT_EQ(joy_pov_y(0), -1);

    // Under orientation 2 the stick and the hat turn with the display, so every sign flips.
    render_state().orientation = 2;
    EXPECT_DOUBLE_EQ(joy_x(0), -1.0);
    EXPECT_EQ(joy_pov_x(0), -1);
    EXPECT_EQ(joy_pov_y(0), 1);
    render_state().orientation = 0;

    int x, y, b1, b2;
    joy_state(x, y, b1, b2);
    EXPECT_EQ(x, 1);   // 32767 / 30000
    // -32768 / 30000 is about -1.09, and the int reading is -1. Button 0 was never pressed, so b1
    // reads 0.
    EXPECT_EQ(y, -1);
    EXPECT_EQ(b1, 0);

    // A joystick index without a device reads all zero, hat centred.
    EXPECT_EQ(joy_x(1), 0.0);
    EXPECT_EQ(joy_pov_x(7), 0);
    EXPECT_EQ(joy_button(-3, 0), 0);

    // With buttons held and the stick tilted, a change is reported even right after
    // note_idle_input.
    note_idle_input();
    EXPECT_TRUE(idle_input_changed()) << "pressed buttons and a tilted stick wake the idle step";
    SDL_JoystickSetVirtualButton(joystick, 3, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(joystick, 31, SDL_RELEASED);
    for (int a = 0; a < 6; ++a) SDL_JoystickSetVirtualAxis(joystick, a, 0);
    SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_CENTERED);
    // With all buttons released, every axis at 0 and the hat centred, nothing counts as a change.
    EXPECT_FALSE(idle_input_changed());
    SDL_JoystickSetVirtualAxis(joystick, 1, 4000);  // 0.12 of full scale
    EXPECT_TRUE(idle_input_changed());
}

// Controllers plugged in and pulled out while the program runs, through SDL's own device
// events: the first free slot is taken, a pulled-out one reads as at rest and frees its slot.
TEST_F(InputEvents, JoysticksPluggedInWhileRunningTakeTheFirstFreeSlot) {
    // The temp folder is pointed at a fresh directory through its environment variable, and
    // delete_log clears any earlier log. The plug and unplug lines checked at the end then come
    // from this case alone.
    std::string folder = testing::TempDir() + "/hotplug_log";
    std::filesystem::create_directories(folder);
    qnb::test::set_env(qnb::os::temp_folder_variable(), folder.c_str());
    delete_log();
    SDL_SetMainReady();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    start_input(nullptr, false);
    if (joystick_count() != 0) GTEST_SKIP() << "a real joystick is connected";
    auto plug = [] {
        int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 32, 1);
        EXPECT_GE(device, 0) << SDL_GetError();
        return device;
    };
    auto tilt = [](int slot, Sint16 x) {
        SDL_Joystick* joystick = input_state().joysticks[slot];
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualAxis(joystick, 0, x);
    };

    int first = plug();
    poll_input_devices();
    ASSERT_EQ(joystick_count(), 1);
    tilt(0, 32767);
    EXPECT_DOUBLE_EQ(joy_x(0), 1.0);
    // The instance id is kept because device indices can shift when a device is detached. The id
    // still finds the first controller later.
    SDL_JoystickID first_id = SDL_JoystickInstanceID(input_state().joysticks[0]);

    plug();
    poll_input_devices();
    ASSERT_EQ(joystick_count(), 2);
    tilt(1, -32768);
    EXPECT_DOUBLE_EQ(joy_x(1), -1.0);

    // The first one is pulled out: its slot reads as at rest, the second keeps its number.
    int device_of_first = -1;
    // The first controller is found by its instance id, and its device index must be the one it
    // was attached under.
    for (int d = 0; d < SDL_NumJoysticks(); ++d) {
        if (SDL_JoystickGetDeviceInstanceID(d) == first_id) device_of_first = d;
    }
    ASSERT_EQ(device_of_first, first);
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_of_first), 0) << SDL_GetError();
    poll_input_devices();
    // Slot 0 is empty but slot 1 is still in use, so the count stays 2.
    EXPECT_EQ(joystick_count(), 2) << "slot 1 is still in use";
    EXPECT_EQ(joy_x(0), 0.0);
    EXPECT_DOUBLE_EQ(joy_x(1), -1.0);

    // The next one plugged in takes the freed slot.
    plug();
    // The new controller fills the freed slot 0 rather than adding a third slot.
    poll_input_devices();
    EXPECT_EQ(joystick_count(), 2);
    tilt(0, 16384);
    EXPECT_NEAR(joy_x(0), 0.5, 0.001);

    // All pulled out: nothing left to count.
    while (SDL_NumJoysticks() > 0) ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    poll_input_devices();
    EXPECT_EQ(joystick_count(), 0);
    EXPECT_EQ(joy_x(1), 0.0);

    // Each slot must have logged both its plug line and its removal line.
    std::ifstream log(log_file_path().c_str());
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    for (const char* line : {"Joystick 0: ", "Joystick 1: ", "Joystick 0 removed\n",
                             "Joystick 1 removed\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " missing from the log:\n" << text;
    }
    log.close();  // Windows removes no folder with a file open in it
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qnb
