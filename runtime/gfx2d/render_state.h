// The 2D render state: alpha mode, alpha test, smoothing, colour key, bound sprite, viewport
// and orientation. One process-wide record, read by every 2D draw and by image loading (the
// colour key). This header and its .cpp touch no OpenGL, so the rules can be tested without a
// window; the OpenGL side lives in blending_gl.cpp.
#pragma once

#include <cstdint>

namespace qnb {

// Colours are R + G*256 + B*65536. This one is also what the BMP writer gives translucent
// pixels, so a saved BMP loads back with its transparency.
inline constexpr int32_t kDefaultColourKey = 0x8000FF;  // R 255, G 0, B 128
inline constexpr int32_t kNoColourKey = -1;
inline constexpr float kDefaultAlphaTestThreshold = 0.05f;

struct RenderState {
    // The current OpenGL colour is (1, 1, 1, alpha_level) whenever no command has its own.
    float alpha_level = 1.0f;
    // Additive (GL_ONE) or normal (GL_ONE_MINUS_SRC_ALPHA) destination factor when blending.
    bool blending = false;
    bool additive = false;
    // 1.0 or more means alpha testing off.
    float alpha_test_threshold = kDefaultAlphaTestThreshold;
    // Texture filters of every draw: linear when on, nearest when off.
    bool smoothing = true;
    // Transparent colour of loads and of the pixel/line/rect/polygon colours; -1 = none.
    int32_t colour_key = kDefaultColourKey;
    // Sprite bound by the last draw, -1 when texturing is off.
    int32_t current_sprite = -1;

    // The rectangle last given to set_viewport, in unrotated screen pixels.
    int32_t viewport_x = 0;
    int32_t viewport_y = 0;
    int32_t viewport_width = 0;
    int32_t viewport_height = 0;
    // Quarter turns of the whole display, 0..3.
    int32_t orientation = 0;

    // Size of the window the viewport maps to; the display keeps it up to date.
    int32_t window_width = 0;
    int32_t window_height = 0;

    // Offscreen target: the screen index in use (-1 = the window) and the size of its sprite;
    // the viewport and read_pixel flip rows against that height. Kept by use_screen/end_screen.
    int32_t screen_index = -1;
    int32_t screen_width = 0;
    int32_t screen_height = 0;
};

// The one render state of the process.
RenderState& render_state();
// Puts every field back to its start value (start-up, and tests).
void reset_render_state();
// Follows the OpenGL reset of every frame: alpha level 1, blending off, alpha test at its
// default threshold, no sprite bound. Colour key, smoothing, viewport and orientation stay.
void render_state_after_gl_reset();

// What set_alpha_mode decides for a level (pure; the OpenGL calls follow from it).
struct AlphaMode {
    bool blending;
    bool additive;
    float level;  // in (0, 1]
};
// a = 0: blending off at level 1; a > 0: additive at min(a, 1); a < 0: normal at min(-a, 1).
AlphaMode alpha_mode_for(double level);

// Whether an alpha-test threshold switches the test on (t < 1).
inline bool alpha_test_enabled(float threshold) { return threshold < 1.0f; }

// Alpha byte of a colour drawn by a pixel, line, rectangle or polygon vertex: 0 for the colour
// key, otherwise the alpha level * 255 truncated (255 exactly at level 1).
uint8_t primitive_alpha(int32_t colour, int32_t colour_key, float alpha_level);

}  // namespace qnb
