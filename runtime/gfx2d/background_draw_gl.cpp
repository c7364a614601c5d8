// The background picture's tiles through the draw queue: opaque, with the alpha test off for
// the tiles alone, so the queue is flushed around them.
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/background_draw.h"
#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"

namespace qnb {

void draw_background(int32_t n) {
    const BackgroundPicture& picture = background_picture(n);
    if (!picture.has_tiles()) return;
    set_alpha_mode(0);  // blending off, alpha level 1, colour (1, 1, 1, 1)
    flush();
    set_draw_alpha_level(kNoAlphaTest);
    const int32_t columns = picture.columns < kBackgroundTilesPerSide ? picture.columns : kBackgroundTilesPerSide;
    const int32_t rows = picture.rows < kBackgroundTilesPerSide ? picture.rows : kBackgroundTilesPerSide;
    const DrawColour white = level_colour();
    for (int32_t column = 0; column < columns; ++column) {
        for (int32_t row = 0; row < rows; ++row) {
            const BackgroundTile& tile = picture.tile(column, row);
            const float size = float(tile.draw_width);
            const float x = float(column) * size, y = float(row) * size;
            const Quad quad{{{x, y + size, 0.0f, 0.0f},
                             {x + size, y + size, 1.0f, 0.0f},
                             {x + size, y, 1.0f, 1.0f},
                             {x, y, 0.0f, 1.0f}}};
            queue_quad(textured_run(tile.texture, TextureWrap::kClampToEdge, TextureFilter::kNearest), quad,
                       QuadSplit::kFan, white);
        }
    }
    flush();
    render_state().current_sprite = -1;
    restore_alpha_test();
}

}  // namespace qnb
