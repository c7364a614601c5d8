// The 2D render state record and its pure rules.
#include "runtime/gfx2d/render_state.h"

#include <algorithm>

namespace qnb {

RenderState& render_state() {
    static RenderState state;
    return state;
}

void reset_render_state() { render_state() = RenderState{}; }

void render_state_after_gl_reset() {
    RenderState& rs = render_state();
    rs.alpha_level = 1.0f;
    rs.blending = false;
    rs.additive = false;
    rs.alpha_test_threshold = kDefaultAlphaTestThreshold;
    rs.current_sprite = -1;
}

AlphaMode alpha_mode_for(double level) {
    // NaN counts as 0: an undefined level must not leave a NaN in the colour.
    if (level == 0.0 || level != level) return {false, false, 1.0f};
    if (level > 0.0) return {true, true, float(std::min(level, 1.0))};
    return {true, false, float(std::min(-level, 1.0))};
}

uint8_t primitive_alpha(int32_t colour, int32_t colour_key, float alpha_level) {
    if (colour_key != kNoColourKey && colour == colour_key) return 0;
    if (alpha_level >= 1.0f) return 255;
    if (alpha_level <= 0.0f) return 0;
    return uint8_t(alpha_level * 255.0f);
}

}  // namespace qnb
