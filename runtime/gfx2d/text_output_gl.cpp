// print_text on OpenGL: the whole text as one triangle strip from a reused client array.
#include <GL/gl.h>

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
    static std::vector<TextVertex> strip;
    layout_text(text.view(), x, y, proportional, picture, font_metrics(n), strip);
    if (strip.empty()) return;
    glVertexPointer(3, GL_FLOAT, sizeof(TextVertex), &strip[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TextVertex), &strip[0].s);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(strip.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace qnb
