// Joysticks that are not there: with none connected, or one pulled out while the program runs,
// every joystick reading is the resting one (centred axes, no buttons) and nothing fails.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "runtime/gfx2d/render_state.h"
#include "runtime/input/input.h"
#include "runtime/input/input_state.h"

namespace qnb {
namespace {

// Checks every axis reads exactly 0 and every button reads 0, including 32 and -1, which lie
// outside the 0 to 31 range of the test controller. The hat is compared with index -1, which never
// has a device, so the test does not depend on the number used for a centred hat.
void expect_resting(int index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(joy_x(index), 0.0);
    EXPECT_EQ(joy_y(index), 0.0);
    EXPECT_EQ(joy_z(index), 0.0);
    EXPECT_EQ(joy_rx(index), 0.0);
    EXPECT_EQ(joy_ry(index), 0.0);
    EXPECT_EQ(joy_rz(index), 0.0);
    for (int button : {0, 1, 31, 32, -1}) EXPECT_EQ(joy_button(index, button), 0);
    EXPECT_EQ(joy_pov_x(index), joy_pov_x(-1));
    EXPECT_EQ(joy_pov_y(index), joy_pov_y(-1));
}

// Each case starts from a fresh render state. TearDown frees the input module before SDL_Quit, the
// reverse of the order in which SDL and input are started.
class JoystickFaults : public ::testing::Test {
protected:
    void SetUp() override { reset_render_state(); }
    void TearDown() override {
        free_input();
        SDL_Quit();
    }
};

TEST_F(JoystickFaults, NoJoystickReadsAsResting) {
    start_input(nullptr, false);
    // A real device could report any position, so the resting readings can only be checked when
    // none is attached.
    if (joystick_count() != 0) GTEST_SKIP() << "a real joystick is connected";
    // Besides plain slots, these indices cover one that is negative and one far past any slot
    // count.
    for (int index : {0, 1, 15, -1, 1 << 20}) expect_resting(index);
    // The outputs start at 1, so reading 0 shows that joy_state wrote them.
    double x = 1, y = 1, b1 = 1, b2 = 1;
    joy_state(x, y, b1, b2);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(b1, 0.0);
    EXPECT_EQ(b2, 0.0);
    poll_input_devices();
}

TEST_F(JoystickFaults, AJoystickPulledOutReadsAsResting) {
    SDL_SetMainReady();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A virtual controller with 6 axes, 32 buttons and 1 hat.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 32, 1);
    ASSERT_GE(device, 0) << SDL_GetError();
    start_input(nullptr, false);
    ASSERT_GE(joystick_count(), 1);
    SDL_Joystick* joystick = input_state().joysticks[0];
    SDL_JoystickSetVirtualAxis(joystick, 0, 32767);
    SDL_JoystickSetVirtualButton(joystick, 0, SDL_PRESSED);
    EXPECT_EQ(joy_button(0, 0), 0x80);

    // After the detach, poll_input_devices must run before the removed slot reads as resting.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0) << SDL_GetError();
    poll_input_devices();
    expect_resting(0);
}

}  // namespace
}  // namespace qnb
