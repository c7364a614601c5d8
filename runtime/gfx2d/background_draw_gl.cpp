// The background picture's tiles on OpenGL.
#include <GL/gl.h>

#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/background_draw.h"
#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

namespace {

void draw_tile(float x, float y, float size) {
    const float quad[4][4] = {
        {x, y + size, 0.0f, 0.0f}, {x + size, y + size, 1.0f, 0.0f}, {x + size, y, 1.0f, 1.0f}, {x, y, 0.0f, 1.0f}};
    glVertexPointer(2, GL_FLOAT, sizeof(quad[0]), &quad[0][0]);
    glTexCoordPointer(2, GL_FLOAT, sizeof(quad[0]), &quad[0][2]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

void draw_background(int32_t n) {
    const BackgroundPicture& picture = background_picture(n);
    if (!picture.has_tiles()) return;
    set_alpha_mode(0);  // blending off, alpha level 1, colour (1, 1, 1, 1)
    gl_enable_cached(GL_ALPHA_TEST, false);
    if (gl_entry_points().ActiveTextureARB != nullptr) {
        gl_entry_points().ActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl_entry_points().ActiveTextureARB(GL_TEXTURE0_ARB);
    }
    gl_enable_cached(GL_TEXTURE_2D, true);
    const int32_t columns = picture.columns < kBackgroundTilesPerSide ? picture.columns : kBackgroundTilesPerSide;
    const int32_t rows = picture.rows < kBackgroundTilesPerSide ? picture.rows : kBackgroundTilesPerSide;
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            const BackgroundTile& tile = picture.tile(column, row);
            const float size = float(tile.draw_width);
            glBindTexture(GL_TEXTURE_2D, tile.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            draw_tile(float(column) * size, float(row) * size, size);
        }
    }
    bind_sprite(-1);
    apply_texture_filters();
    set_alpha_mode(0);
    restore_alpha_test();
}

}  // namespace qnb
