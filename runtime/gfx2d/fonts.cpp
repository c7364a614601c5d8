// The font table and the font commands that do not draw.
#include "runtime/gfx2d/fonts.h"

#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/builtin_font.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_layout.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {

namespace {

// Holds one metrics record per font plus the current index; the pictures live in the sprite store
// under font_sprite_id.
struct FontTable {
    FontMetrics fonts[kFontCount];
    int32_t current = 0;
};

// As a function-local static, the table exists from its first use whatever the start-up order.
FontTable& table() {
    static FontTable t;
    return t;
}

bool valid_font(int32_t n) { return n >= 0 && n < kFontCount; }

const char* const kDefaultFontFiles[] = {"Media/smalfont.png", "Media/smalfont.bmp", "smalfont.png",
                                         "smalfont.bmp"};

}  // namespace

int32_t current_font() { return table().current; }

// An invalid index falls back to font 0 rather than reading out of range.
const FontMetrics& font_metrics(int32_t n) { return table().fonts[valid_font(n) ? n : 0]; }

// Draws the built-in picture, gives it fixed-cell metrics and uploads it to font n's sprite slot.
void build_builtin_font(int32_t n) {
    if (!valid_font(n)) return;
    PixelImage picture;
    draw_builtin_font(picture);
    builtin_font_metrics(table().fonts[n]);
    upload_sprite(font_sprite_id(n), picture, false);
}

void prepare_font_slot(int32_t n) { build_builtin_font(n); }

void load_font(const RtString& name, int32_t n) {
    // Out-of-range indices stop here: loading into some other font instead would replace a
    // font the program did not name, and a negative one would reach program sprite slots.
    if (!valid_font(n)) {
        if (!name.empty()) set_last_error(kErrOutOfMemory);
        return;
    }
    // An empty name clears font n's sprite and metrics but leaves the current font as it was.
    if (name.empty()) {
        free_sprite(font_sprite_id(n));
        table().fonts[n] = FontMetrics{};
        return;
    }
    // Font n becomes current before the file is read, so it stays current even when the load falls
    // back to the built-in font.
    table().current = n;
    std::vector<uint8_t> bytes;
    const bool readable = read_whole_file(name, bytes);
    // The old picture is freed whether or not the new one decodes, and a failure rebuilds the
    // built-in font below.
    free_sprite(font_sprite_id(n));
    PixelImage picture;
    // Fonts are BMP or PNG pictures; edge bleeding is left out, nearest filtering needs none.
    const int32_t key = render_state().colour_key;
    // BMP is tried first and PNG only when BMP decoding fails; an unreadable file skips both.
    const bool decoded =
        readable && (decode_bmp(bytes.data(), bytes.size(), picture, key) ||
                     decode_png(bytes.data(), bytes.size(), picture, key, name.c_str()));
    if (!decoded) {
        set_last_error(kErrNoSuchFile);
        build_builtin_font(n);
        return;
    }
    // Texture coordinates are measured against the picture's texture width, not its own width.
    measure_font(picture, texture_side_for(picture.width), table().fonts[n]);
    upload_sprite(font_sprite_id(n), picture, false);
}

void load_default_font() {
    for (const char* file : kDefaultFontFiles) {
        // The first name that resolves is loaded and the search stops; if none resolves, font 0
        // keeps what it had.
        if (!resolve_name(RtString(file), true).empty()) {
            load_font(RtString(file), 0);
            return;
        }
    }
}

void set_font(int32_t n) {
    if (!valid_font(n)) {
        set_last_error(kErrOutOfMemory);
        return;
    }
    table().current = n;
}

int32_t text_width(const RtString& text, bool proportional) {
    const int32_t n = table().current;
    return text_width_in(text.view(), proportional, sprite(font_sprite_id(n)), table().fonts[n]);
}

void get_font_size(int32_t& cell_width, int32_t& cell_height) {
    const SpriteSlot& picture = sprite(font_sprite_id(table().current));
    // The cell size follows from the font sprite's size, so an empty sprite gives 0 by 0.
    const FontGeometry g = font_geometry(picture.width, picture.height);
    cell_width = g.cell_width;
    cell_height = g.cell_height;
}

void get_font_size(double& cell_width, double& cell_height) {
    int32_t w = 0, h = 0;
    get_font_size(w, h);
    cell_width = w;
    cell_height = h;
}

int32_t find_free_font() {
    for (int32_t n = kFontCount - 1; n >= 0; --n)
        if (sprite(font_sprite_id(n)).width < 16) return n;
    return -1;
}

}  // namespace qnb
