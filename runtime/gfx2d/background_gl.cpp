// Loading the background picture into tiles, the clear colour, and the per-frame step.
#include <algorithm>
#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/background_draw.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"

namespace qnb {

namespace {

void clear_to(int32_t colour) {
    flush();  // the clear comes after what was drawn before it
    glClearColor(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                 float((colour >> 16) & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void free_background(int32_t n) {
    BackgroundPicture& picture = background_picture(n);
    for (BackgroundTile& tile : picture.tiles) delete_texture(tile.texture);
    picture = BackgroundPicture{};
}

void set_background_colour(int32_t colour) {
    free_background(0);
    if (colour == -1) {
        set_background_clearing(false, 0);
        return;
    }
    set_background_clearing(true, colour);
    clear_to(colour);
}

void load_background(const RtString& name) {
    set_last_error(kErrSuccess);
    std::vector<uint8_t> bytes;
    PixelImage image;
    if (!read_whole_file(name, bytes) ||
        !decode_image_bytes(bytes.data(), bytes.size(), image, -1, name.c_str())) {
        set_last_error(kErrNoSuchFile);
        set_background_colour(0);
        return;
    }
    bytes = std::vector<uint8_t>();
    const int32_t tile_size = std::min(max_texture_size(), 512);
    free_background(0);
    BackgroundPicture& picture = background_picture(0);
    // Tiles beyond 8 x 8 have no place in the record: such a picture does not load.
    const int32_t columns = tile_size > 0 ? (image.width + tile_size - 1) / tile_size : 0;
    const int32_t rows = tile_size > 0 ? (image.height + tile_size - 1) / tile_size : 0;
    bool ok = columns >= 1 && rows >= 1 && columns <= kBackgroundTilesPerSide &&
              rows <= kBackgroundTilesPerSide;
    for (int32_t row = 0; ok && row < rows; ++row) {
        for (int32_t column = 0; ok && column < columns; ++column) {
            BackgroundTile& tile = picture.tile(column, row);
            ok = create_texture(image, column * tile_size, row * tile_size, tile_size, tile_size,
                                tile.texture, false, false);
            tile.tex_width = tile.tex_height = int16_t(tile_size);
            tile.draw_width = tile.draw_height = int16_t(tile_size);
        }
    }
    if (!ok) {
        set_last_error(kErrNoSuchFile);
        set_background_colour(0);
        return;
    }
    picture.columns = uint8_t(columns);
    picture.rows = uint8_t(rows);
    image.clear();
    draw_background(0);
}

void prepare_back_buffer() {
    if (background_picture(0).has_tiles()) {
        draw_background(0);
        return;
    }
    if (background_clearing()) clear_to(background_clear_colour());
}

void prepare_back_buffer_on_first_draw() {
    // The background picture is drawn at once: drawing it sets the 2D state that the frame's
    // first draw would otherwise be made under.
    if (background_picture(0).has_tiles()) {
        draw_background(0);
        return;
    }
    if (background_clearing()) draw_queue().run_before_next_draw([] { clear_to(background_clear_colour()); });
}

}  // namespace qnb
