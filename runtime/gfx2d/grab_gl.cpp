// Grabbing window areas into sprites and the background, reading sprites back, saving them.
#include <algorithm>
#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/primitives.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_pictures_gl.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gfx2d/viewport_math.h"
#include "runtime/gl/context_kind.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/texture_parameters.h"

namespace qnb {

namespace {

int32_t g_alpha_bits = -1;  // -1: not asked yet

// Reads are RGBA bytes in rows of 4-byte pixels, which every context kind packs alike; the
// desktop-only packing parameters are set back where a program of its own may have set them.
void set_pack_state() {
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (current_context_kind() == GlContextKind::kEs2) return;
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
}

// Height of what is drawn into now: the screen in use, else the window.
int32_t target_height() {
    const RenderState& rs = render_state();
    if (rs.screen_index >= 0) return rs.screen_height;
    int32_t w = 0, h = 0;
    window_size(&w, &h);
    return h;
}

// Whether what is drawn into now keeps alpha: the screen in use (its texture is RGBA), else the
// window.
bool target_has_alpha_bits() {
    return render_state().screen_index >= 0 || window_has_alpha_bits();
}

// Writes one window pixel with a clear limited to it. A key-coloured draw_pixel would not do:
// the key colour draws with alpha 0, so the alpha test or blending drops it and the probe would
// read back the old pixel, marking every pixel of that colour transparent.
// What the probe changes is saved and put back by hand (no context kind but compatibility keeps
// an attribute stack).
void write_probe_pixel(int32_t gl_x, int32_t gl_y, int32_t colour) {
    const GLboolean scissor_on = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissor[4] = {0, 0, 0, 0};
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLfloat clear_colour[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_colour);
    glEnable(GL_SCISSOR_TEST);
    glScissor(gl_x, gl_y, 1, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                 float((colour >> 16) & 0xFF) / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear_colour[0], clear_colour[1], clear_colour[2], clear_colour[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissor_on) glDisable(GL_SCISSOR_TEST);
}

// R + G*256 + B*65536 of 4 RGBA bytes.
int32_t colour_of(const uint8_t* p) { return int32_t(p[0]) | int32_t(p[1]) << 8 | int32_t(p[2]) << 16; }

}  // namespace

void select_read_buffer() {
    // ES 2 reads the framebuffer bound, from its only colour buffer.
    const GlEntryPoints& gl = gl_entry_points();
    if (current_context_kind() == GlContextKind::kEs2 || gl.ReadBuffer == nullptr) return;
    gl.ReadBuffer(render_state().screen_index >= 0 ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}

bool window_has_alpha_bits() {
    // Asked of the window's own framebuffer: a screen bound at the first grab has alpha bits
    // of its own, which say nothing about the window.
    if (g_alpha_bits < 0) g_alpha_bits = query_window_alpha_bits();
    return g_alpha_bits > 0;
}

void forget_window_alpha_bits() { g_alpha_bits = -1; }

void grab_sprite(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!SpriteStore::valid_id(id)) return;
    // The queued draws belong in what is read, and may use the texture about to change.
    flush();
    SpriteStore& store = sprite_store();
    store.slot(id).frame_width = 0;
    store.slot(id).frame_height = 0;
    store.drop_collision_mask(id);
    if (w <= 0 || h <= 0 || w > PixelImage::kMaxSide || h > PixelImage::kMaxSide) {
        free_sprite(id);
        return;
    }
    const int32_t tw = texture_side_for(w);
    const int32_t th = texture_side_for(h);
    SpriteSlot& slot = store.slot(id);
    if (slot.texture != 0 && slot.tex_width == tw && slot.tex_height == th) {
        forget_text_pictures(slot.texture);  // new texels for a font's texture
        // A grabbed slot has no mipmapped copy, as a fresh grab has none.
        delete_texture(slot.mip_texture);
        slot.mipmappable = false;
        glBindTexture(GL_TEXTURE_2D, slot.texture);
    } else {
        free_sprite(id);
        set_unpack_state();
        const uint32_t name = new_texture(TextureWrap::kRepeat, TextureFilter::kLinear);
        if (name == 0) return;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        slot.texture = name;
    }
    slot.tex_width = int16_t(tw);
    slot.tex_height = int16_t(th);
    slot.width = int16_t(w);
    slot.height = int16_t(h);
    slot.u_max = float(w) / float(tw);
    slot.v_max = float(h) / float(th);
    slot.opaque = false;  // whatever the grab brings in, nothing is known of its alpha

    RenderState& rs = render_state();
    const int32_t orientation = rs.screen_index >= 0 ? 0 : rs.orientation;
    const int32_t height = target_height();
    select_read_buffer();
    const bool alpha_bits = target_has_alpha_bits();
    if (alpha_bits && orientation == 0) {
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, height - y - h, w, h);
        return;
    }

    // Read the area (mapped through the orientation) and place each pixel where the screen
    // shows it.
    int32_t ww = 0, wh = 0;
    window_size(&ww, &wh);
    if (rs.screen_index >= 0) {
        ww = rs.screen_width;
        wh = rs.screen_height;
    }
    const WindowRect area = orientation == 0 ? WindowRect{x, y, w, h}
                                             : map_viewport(orientation, x, y, w, h, ww, wh);
    std::vector<uint8_t> read(size_t(area.width) * size_t(area.height) * 4, 0);
    set_pack_state();
    glReadPixels(area.x, wh - area.y - area.height, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 read.data());

    // Without alpha bits the key must be recognised by how the framebuffer stores it.
    bool keyed = false;
    int32_t stored_key = 0;
    if (!alpha_bits && rs.colour_key != kNoColourKey) {
        uint8_t old_pixel[4] = {0, 0, 0, 0};
        uint8_t key_pixel[4] = {0, 0, 0, 0};
        int32_t px = 4, py = 4;
        if (orientation != 0) map_screen_point(orientation, 4, 4, ww, wh, &px, &py);
        glReadPixels(px, wh - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, old_pixel);
        write_probe_pixel(px, wh - 1 - py, rs.colour_key);
        glReadPixels(px, wh - 1 - py, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, key_pixel);
        write_probe_pixel(px, wh - 1 - py, colour_of(old_pixel));
        stored_key = colour_of(key_pixel);
        keyed = true;
    }

    std::vector<uint8_t> texels(size_t(tw) * size_t(th) * 4, 0);
    for (int32_t j = 0; j < h; ++j) {
        for (int32_t i = 0; i < w; ++i) {
            int32_t px = x + i, py = y + j;
            if (orientation != 0) map_screen_point(orientation, x + i, y + j, ww, wh, &px, &py);
            const int32_t rx = px - area.x;
            const int32_t ry = (wh - 1 - py) - (wh - area.y - area.height);  // row in the read block
            if (rx < 0 || ry < 0 || rx >= area.width || ry >= area.height) continue;
            const uint8_t* src = &read[(size_t(ry) * size_t(area.width) + size_t(rx)) * 4];
            uint8_t* out = &texels[(size_t(h - 1 - j) * size_t(tw) + size_t(i)) * 4];
            std::copy(src, src + 4, out);
            if (!alpha_bits) out[3] = 255;
            if (keyed && colour_of(src) == stored_key) out[3] = 0;
        }
    }
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    set_unpack_state();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

void background_from_screen() {
    flush();
    int32_t ww = 0, wh = 0;
    window_size(&ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    const int32_t limit = max_texture_size();
    int32_t tile = 128;
    while (tile < std::max(ww, wh) && tile < limit) tile *= 2;
    const int32_t columns = std::min((ww + tile - 1) / tile, kBackgroundTilesPerSide);
    const int32_t rows = std::min((wh + tile - 1) / tile, kBackgroundTilesPerSide);
    BackgroundPicture& picture = background_picture(0);
    std::vector<uint8_t> texels(size_t(tile) * size_t(tile) * 4);
    std::vector<uint8_t> read_rows;
    set_pack_state();
    select_read_buffer();
    for (int32_t c = 0; c < kBackgroundTilesPerSide; ++c) {
        for (int32_t r = 0; r < kBackgroundTilesPerSide; ++r) {
            BackgroundTile& t = picture.tile(c, r);
            if (c >= columns || r >= rows) {
                delete_texture(t.texture);
                t = BackgroundTile{};
                continue;
            }
            if (t.texture == 0 || t.tex_width != tile || t.tex_height != tile) {
                delete_texture(t.texture);
                t.texture = new_texture(TextureWrap::kRepeat, TextureFilter::kLinear);
            }
            // The tile's window rows, bottom-up, clipped to the window; the rest stays clear.
            std::fill(texels.begin(), texels.end(), 0);
            const int32_t x0 = c * tile;
            const int32_t bottom = wh - (r + 1) * tile;  // window row of texel row 0
            const int32_t first = std::max(0, -bottom);
            const int32_t count = tile - first;
            const int32_t width = std::min(tile, ww - x0);
            if (count > 0 && width > 0) {
                // Read as rows of `width` pixels, then placed in rows of `tile`.
                const size_t row_bytes = size_t(width) * 4;
                read_rows.resize(row_bytes * size_t(count));
                glReadPixels(x0, bottom + first, width, count, GL_RGBA, GL_UNSIGNED_BYTE, read_rows.data());
                for (int32_t row = 0; row < count; ++row)
                    std::copy_n(&read_rows[size_t(row) * row_bytes], row_bytes,
                                &texels[(size_t(first + row) * size_t(tile)) * 4]);
            }
            glBindTexture(GL_TEXTURE_2D, t.texture);
            set_unpack_state();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tile, tile, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
            t.tex_width = t.tex_height = t.draw_width = t.draw_height = int16_t(tile);
        }
    }
    picture.columns = uint8_t(columns);
    picture.rows = uint8_t(rows);
}

bool read_sprite_pixels(int32_t id, PixelImage& image) {
    image.clear();
    // A screen's sprite may have queued draws still to come.
    flush();
    const SpriteSlot& slot = sprite(id);
    if (!framebuffers_available() || slot.texture == 0 || slot.width <= 0 || slot.height <= 0) return false;
    std::vector<uint8_t> texels;
    if (!read_texture_texels(slot.texture, slot.tex_width, slot.tex_height, texels)) return false;
    if (!image.resize(slot.width, slot.height)) return false;
    // OpenGL gives the bottom row first; the sprite is the texture's lower left corner.
    const size_t row = size_t(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y)
        std::copy_n(&texels[size_t(y) * size_t(slot.tex_width) * 4], row, image.row(image.height - 1 - y));
    image.alpha_from_file = true;
    return true;
}

bool sprite_to_pixels(int32_t id, RtArray<int32_t>& pixels) {
    PixelImage image;
    if (!read_sprite_pixels(id, image)) return false;
    const int32_t count = image.width * image.height;
    pixels.dim(count, 0, 0, 0);
    if (pixels.element_count() != count) return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[size_t(i) * 4];
        pixels.data()[i] = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
    }
    return true;
}

bool save_sprite(const RtString& name, int32_t id) {
    PixelImage image;
    if (!read_sprite_pixels(id, image) || !encode_image(name, image)) {
        set_last_error(kErrNoSuchFile);
        return false;
    }
    return true;
}

bool save_screen(const RtString& name) {
    const int32_t id = sprite_store().find_free();
    int32_t w = 0, h = 0;
    get_target_size(-1, w, h);
    bool ok = false;
    if (id >= 0 && w > 0 && h > 0) {
        grab_sprite(id, 0, 0, w, h);
        PixelImage image;
        ok = read_sprite_pixels(id, image) && encode_image(name, image);
        free_sprite(id);
    }
    if (!ok) set_last_error(kErrNoSuchFile);
    return ok;
}

}  // namespace qnb
