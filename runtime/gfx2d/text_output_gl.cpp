// print_text on OpenGL: the whole text as one triangle strip from a reused client array.
#include <GL/gl.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_layout.h"

namespace qnb {

void print_text(const RtString& text, double x, double y, bool proportional) {
    if (text.empty()) return;
    const int32_t n = current_font();
    const int32_t id = font_sprite_id(n);
    const SpriteSlot& picture = sprite(id);
    // An emptied font has no picture to draw from; its texture name 0 would print plain boxes.
    if (picture.is_free()) return;
    bind_sprite(id);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // One strip per text; a very long text goes in pieces so the vertex buffer stays bounded
    // (80 bytes per glyph) whatever the text's length. Pieces meet like glyphs do.
    constexpr size_t kPiece = 16384;
    static std::vector<TextVertex> strip;
    const std::string_view all = text.view();
    double pen = std::ceil(x);
    bool going_on = true;
    for (size_t at = 0; going_on && at < all.size(); at += kPiece) {
        going_on = layout_text_piece(all.substr(at, kPiece), &pen, y, proportional, picture, font_metrics(n), strip);
        if (strip.empty()) continue;
        glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &strip[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &strip[0].s);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(strip.size()));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace qnb
