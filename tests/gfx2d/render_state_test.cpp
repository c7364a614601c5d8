/*
 * Tests the shared render state: its start values, which fields survive a reset of the OpenGL
 * state, and three pure helpers. alpha_mode_for turns one signed level into blending, additive and
 * a level in 0..1. primitive_alpha gives a primitive colour's alpha byte from the colour key and
 * that level. alpha_test_enabled decides from the threshold whether the alpha test is used. The
 * first two tests write to the one object that render_state() returns, so each starts and the
 * second also ends with reset_render_state().
 */
#include "runtime/gfx2d/render_state.h"

#include <cmath>

#include <gtest/gtest.h>

namespace qnb {
namespace {

TEST(RenderState, StartValues) {
    reset_render_state();
    const RenderState& s = render_state();
    EXPECT_EQ(s.alpha_level, 1.0f);
    EXPECT_FALSE(s.blending);
    EXPECT_TRUE(s.smoothing);
    EXPECT_FLOAT_EQ(s.alpha_test_threshold, 0.05f);
    EXPECT_EQ(s.colour_key, 0x8000FF);  // R 255, G 0, B 128
    EXPECT_EQ(s.current_sprite, -1);
    EXPECT_EQ(s.orientation, 0);
    EXPECT_EQ(s.screen_index, -1);
}

// Every field is set away from its start value first, so the checks below tell apart what the GL
// reset puts back (alpha level, blending, threshold, current sprite) from what it keeps (key,
// smoothing, orientation, viewport width).
TEST(RenderState, AfterGlResetKeepsKeyViewportAndSmoothing) {
    reset_render_state();
    RenderState& s = render_state();
    s.alpha_level = 0.4f;
    s.blending = true;
    s.alpha_test_threshold = 0.5f;
    s.current_sprite = 7;
    s.colour_key = 0x123456;
    s.smoothing = false;
    s.orientation = 2;
    s.viewport_width = 99;
    render_state_after_gl_reset();
    EXPECT_EQ(s.alpha_level, 1.0f);
    EXPECT_FALSE(s.blending);
    EXPECT_FLOAT_EQ(s.alpha_test_threshold, 0.05f);
    EXPECT_EQ(s.current_sprite, -1);
    EXPECT_EQ(s.colour_key, 0x123456);
    EXPECT_FALSE(s.smoothing);
    EXPECT_EQ(s.orientation, 2);
    EXPECT_EQ(s.viewport_width, 99);
    // Puts the defaults back for later tests that read the same state.
    reset_render_state();
}

// The sign chooses the mode: 0 is off, positive is additive and negative is normal blending at the
// magnitude. Magnitudes above 1 are clamped, so 3.0 and -2.0 both give 1.0, and NaN gives the off
// case.
TEST(RenderState, AlphaModeForEachSign) {
    struct Case { double level; bool blending; bool additive; float out; };
    const Case cases[] = {
        {0.0, false, false, 1.0f},  // off, full level
        {0.5, true, true, 0.5f},    // additive at half
        {3.0, true, true, 1.0f},    // clamped to 1
        {-0.4, true, false, 0.4f},  // normal blending
        {-2.0, true, false, 1.0f},  // normal at 1
        {std::nan(""), false, false, 1.0f},
    };
    for (const Case& c : cases) {
        AlphaMode m = alpha_mode_for(c.level);
        EXPECT_EQ(m.blending, c.blending) << c.level;
        EXPECT_EQ(m.additive, c.additive) << c.level;
        EXPECT_FLOAT_EQ(m.level, c.out) << c.level;
    }
}

// The alpha is 0 when the colour equals the key; otherwise it is level * 255, cut to an integer.
// kNoColourKey matches no colour, not even -1.
TEST(RenderState, PrimitiveAlpha) {
    EXPECT_EQ(primitive_alpha(0x8000FF, 0x8000FF, 1.0f), 0);     // the key is transparent
    EXPECT_EQ(primitive_alpha(0x8000FF, kNoColourKey, 1.0f), 255);
    EXPECT_EQ(primitive_alpha(0xFFFFFF, 0x8000FF, 1.0f), 255);
    EXPECT_EQ(primitive_alpha(0x123456, 0x8000FF, 0.4f), 102);   // 0.4 * 255 = 102
    EXPECT_EQ(primitive_alpha(0x123456, 0x8000FF, 0.5f), 127);   // truncated, not rounded
    EXPECT_EQ(primitive_alpha(-1, kNoColourKey, 1.0f), 255);     // no key never matches
}

// In these cases the test is on for thresholds below 1 and off from 1 up.
TEST(RenderState, AlphaTestSwitch) {
    EXPECT_TRUE(alpha_test_enabled(0.05f));
    EXPECT_TRUE(alpha_test_enabled(0.99f));
    EXPECT_FALSE(alpha_test_enabled(1.0f));
    EXPECT_FALSE(alpha_test_enabled(2.0f));
}

}  // namespace
}  // namespace qnb
