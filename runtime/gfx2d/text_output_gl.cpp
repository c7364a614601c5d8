// print_text through the draw queue: a text printed again draws from its picture as one quad
// (text_pictures_gl.h); otherwise each glyph of the strip is a quad of its own (the joins between
// glyphs have no area, so leaving them out changes no pixel). The font's texture keeps its own
// filter, as it was made. A very long text is laid out in pieces so the layout buffer stays
// bounded (80 bytes per glyph) whatever the text's length; the queue flushes as it fills.
#include <cmath>
#include <string_view>
#include <vector>

#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_layout.h"
#include "runtime/gfx2d/text_pictures_gl.h"

namespace qnb {

void print_text(const RtString& text, double x, double y, bool proportional) {
    if (text.empty()) return;
    const int32_t n = current_font();
    const int32_t id = font_sprite_id(n);
    const SpriteSlot& picture = sprite(id);
    render_state().current_sprite = id;
    // An emptied font has no picture to draw from; its texture name 0 would print plain boxes.
    if (picture.is_free()) return;
    const std::string_view all = text.view();
    if (print_from_picture(all, x, y, proportional, picture, font_metrics(n))) return;
    const RunState state = textured_run(picture.texture, TextureWrap::kRepeat, TextureFilter::kAsItIs);
    const DrawColour colour = level_colour();
    constexpr size_t kPiece = 16384;
    static std::vector<TextVertex> strip;
    double pen = std::ceil(x);
    bool going_on = true;
    for (size_t at = 0; going_on && at < all.size(); at += kPiece) {
        going_on = layout_text_piece(all.substr(at, kPiece), &pen, y, proportional, picture, font_metrics(n), strip);
        for (size_t g = 0; g + 3 < strip.size(); g += 4) {
            Quad quad;
            for (int i = 0; i < 4; ++i) quad.v[i] = {strip[g + i].x, strip[g + i].y, strip[g + i].s, strip[g + i].t};
            queue_quad(state, quad, QuadSplit::kStrip, colour);
        }
    }
}

}  // namespace qnb
