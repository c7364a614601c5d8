// The input arithmetic without devices: typed-character rules, key codes, mouse mapping,
// joystick axes and hat.
#include <gtest/gtest.h>

#include <string>

#include <SDL2/SDL_joystick.h>
#include <SDL2/SDL_scancode.h>

#include "runtime/input/input_geometry.h"
#include "runtime/input/key_codes.h"
#include "runtime/input/typed_queue.h"

namespace qnb {
namespace {

// Reads until pop() returns 0, which the loop takes as the end, so a zero byte anywhere in the
// queue would stop the read just as an empty queue does.
std::string drain(TypedQueue& queue) {
    std::string out;
    while (uint8_t c = queue.pop()) out.push_back(static_cast<char>(c));
    return out;
}

// In these cases, Return (0x0D) is read back as line feed, and backspace, tab and line feed pass
// unchanged. Every other byte below 0x20 is dropped, while bytes from 0x80 up are kept.
TEST(TypedQueue, KeepsPrintableAndLineControlsDropsOtherControls) {
    struct Case {
        std::string typed;
        std::string read;
    } cases[] = {
        {"ab", "ab"},
        {std::string("a\rb"), "a\nb"},             // Return arrives as line feed
        {std::string("\x08\x09\x0a", 3), std::string("\x08\x09\x0a", 3)},
        {std::string("\x01\x1b\x1fx", 4), "x"},    // other controls dropped
        {std::string("\xe9\xff", 2), std::string("\xe9\xff", 2)},  // Latin-1 kept
    };
    for (const Case& c : cases) {
        // A fresh queue for each case, so characters left from one case cannot fill or pollute the
        // next.
        TypedQueue queue;
        for (char ch : c.typed) queue.push(static_cast<uint8_t>(ch));
        queue.push(0);
        // The message gives the byte count, not the text, because the typed strings hold control
        // bytes.
        EXPECT_EQ(drain(queue), c.read) << "typed " << c.typed.size() << " bytes";
    }
}

// The capacity is 16. Of the 20 pushes, 'q' to 't' are dropped rather than overwriting older
// entries. One pop frees one slot, and 'Z' then lands after 'p'. A pop on the emptied queue
// returns 0.
TEST(TypedQueue, HoldsSixteenAndDropsTheRestUntilRead) {
    TypedQueue queue;
    const std::string typed = "abcdefghijklmnopqrst";  // 20 characters
    for (char ch : typed) queue.push(static_cast<uint8_t>(ch));
    EXPECT_EQ(queue.size(), 16);
    EXPECT_EQ(queue.pop(), 'a');
    queue.push('Z');  // room for one again, at the back
    EXPECT_EQ(drain(queue), "bcdefghijklmnopZ");
    EXPECT_EQ(queue.pop(), 0);
}

// Scancodes that have no code, that are negative or that lie past SDL_NUM_SCANCODES all give 0, so
// the lookup must range-check its argument. Several codes are above 127, which the uniqueness test
// below also relies on fitting in 256.
TEST(KeyCodes, ScancodesGiveTheRuntimeCodes) {
    struct Case {
        int scancode;
        int code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_1, 2},        {SDL_SCANCODE_0, 11},
        {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},   {SDL_SCANCODE_Q, 16},
        {SDL_SCANCODE_Y, 21},       {SDL_SCANCODE_RETURN, 28},  {SDL_SCANCODE_LCTRL, 29},
        {SDL_SCANCODE_A, 30},       {SDL_SCANCODE_F, 33},       {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_Z, 44},       {SDL_SCANCODE_M, 50},       {SDL_SCANCODE_RSHIFT, 54},
        {SDL_SCANCODE_LALT, 56},    {SDL_SCANCODE_SPACE, 57},   {SDL_SCANCODE_F1, 59},
        {SDL_SCANCODE_F4, 62},      {SDL_SCANCODE_F10, 68},     {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_F12, 88},     {SDL_SCANCODE_KP_7, 71},    {SDL_SCANCODE_KP_0, 82},
        {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_KP_DIVIDE, 181}, {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_HOME, 199},
        {SDL_SCANCODE_UP, 200},     {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},  {SDL_SCANCODE_END, 207},    {SDL_SCANCODE_DOWN, 208},
        {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_LGUI, 219},   {SDL_SCANCODE_RGUI, 220},   {SDL_SCANCODE_APPLICATION, 221},
        {SDL_SCANCODE_UNKNOWN, 0},  {-5, 0},                    {SDL_NUM_SCANCODES + 3, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key_code_from_scancode(c.scancode), c.code) << "scancode " << c.scancode;
    }
}

// owner is indexed by code, which assumes every code is below 256. It records the last scancode
// seen, with 0 meaning none, which works because the loop starts at 1 and so never stores scancode
// 0. Only code 0x2B may be reached from two scancodes.
TEST(KeyCodes, NoTwoKeysShareACodeExceptTheBackslashPair) {
    int owner[256] = {};
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
        int code = key_code_from_scancode(s);
        if (code == 0) continue;
        if (owner[code] != 0) {
            EXPECT_EQ(code, 0x2B) << "scancodes " << owner[code] << " and " << s;
        }
        owner[code] = s;
    }
}

// Orientation counts quarter turns. For example, with orientation 1, window (630, 10) gives screen
// x = 10 and y = 639 - 630 = 9. The clamp reaches 480 rather than 479, so its upper bound is the
// size itself.
TEST(InputGeometry, MouseOnTheScreenFollowsTheOrientationAndIsClamped) {
    struct Case {
        int orientation;
        IntPoint window;
        IntPoint screen;
    } cases[] = {
        {0, {10, 20}, {10, 20}},
        {0, {-5, 900}, {0, 480}},        // clamped to the screen
        {1, {630, 10}, {10, 9}},         // inverse of drawing at (639 - y, x)
        {2, {0, 0}, {639, 479}},
        {3, {10, 470}, {9, 10}},         // inverse of drawing at (y, 479 - x)
        {1, {0, 600}, {480, 639}},       // quarter turn clamps to the swapped size
    };
    for (const Case& c : cases) {
        // Both size pairs are 640 x 480 here, so the cases do not tell the window size from the
        // screen size.
        IntPoint s = window_to_screen(c.window, c.orientation, 640, 480, 640, 480);
        EXPECT_EQ(s.x, c.screen.x) << "orientation " << c.orientation;
        EXPECT_EQ(s.y, c.screen.y) << "orientation " << c.orientation;
    }
}

// 32767 maps to exactly 1.0, so 16384 gives 16384 / 32767 = 0.500015. -32768 would pass -1 and is
// clamped to it. Hat values are hundredths of a degree clockwise from up, with y negative upward:
// 4500 is up-right (1, -1). Both -1 and an unlisted angle such as 100 give (0, 0).
TEST(InputGeometry, AxesAndHat) {
    EXPECT_DOUBLE_EQ(axis_value(32767), 1.0);
    EXPECT_DOUBLE_EQ(axis_value(-32768), -1.0);  // clamped
    EXPECT_DOUBLE_EQ(axis_value(0), 0.0);
    EXPECT_NEAR(axis_value(16384), 0.50002, 1e-5);

    struct Case {
        int32_t hat;
        int x;
        int y;
    } cases[] = {
        {0, 0, -1},      {4500, 1, -1},  {9000, 1, 0},    {13500, 1, 1}, {18000, 0, 1},
        {22500, -1, 1},  {27000, -1, 0}, {31500, -1, -1}, {-1, 0, 0},    {100, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pov_x_from_hat(c.hat), c.x) << c.hat;
        EXPECT_EQ(pov_y_from_hat(c.hat), c.y) << c.hat;
    }
    // These map SDL hat bit masks back to hundredths, the inverse of the pov functions: centred is
    // -1.
    EXPECT_EQ(hat_hundredths(SDL_HAT_CENTERED), -1);
    EXPECT_EQ(hat_hundredths(SDL_HAT_LEFTUP), 31500);
    EXPECT_EQ(hat_hundredths(SDL_HAT_RIGHTDOWN), 13500);

    // Orientation 1 turns (1, 0) to (0, -1), and orientation 2 negates both components.
    Direction turned = orient_direction({1.0, 0.0}, 1);
    EXPECT_DOUBLE_EQ(turned.x, 0.0);
    EXPECT_DOUBLE_EQ(turned.y, -1.0);
    turned = orient_direction({1.0, 0.5}, 2);
    EXPECT_DOUBLE_EQ(turned.x, -1.0);
    EXPECT_DOUBLE_EQ(turned.y, -0.5);
}

}  // namespace
}  // namespace qnb
