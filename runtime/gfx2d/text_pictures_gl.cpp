// Text pictures on OpenGL: the sheet they share, the font texels they are made from (read from
// the font's texture once), and the quad a pictured text draws as.
#include "runtime/gfx2d/text_pictures_gl.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/text_pictures.h"
#include "runtime/gfx2d/texture_gl.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/texture_parameters.h"

namespace qnb {

namespace {

// Longer texts are printed glyph by glyph: their pictures would be large and rarely reused.
constexpr size_t kLongestPictured = 512;
// The texture all pictures share grows to at most this side (4 MB); full at that size, it starts
// afresh.
constexpr int32_t kLargestSheetSide = 1024;
constexpr size_t kFontsKept = 64;

struct FontTexels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> texels;
};

struct TextPictures {
    void* context = nullptr;  // the context the sheet belongs to
    uint32_t sheet = 0;       // made on first need
    SheetSize size;           // of the sheet; 0 x 0 without one
    ShelfPacker packer{0, 0};
    TextPictureCache cache;
    std::unordered_map<uint32_t, FontTexels> fonts;  // by font texture
};

TextPictures& pictures() {
    static TextPictures p;
    return p;
}

// A new context took the old one's sheet with it.
void follow_context() {
    TextPictures& p = pictures();
    void* context = SDL_GL_GetCurrentContext();
    if (context == p.context) return;
    p.cache.clear();
    p.fonts.clear();
    p.packer.reset(0, 0);
    p.sheet = 0;
    p.size = {};
    p.context = context;
}

const FontTexels* font_texels(const SpriteSlot& font_sprite) {
    TextPictures& p = pictures();
    const uint32_t texture = font_sprite.texture;
    if (auto it = p.fonts.find(texture); it != p.fonts.end()) return &it->second;
    if (p.fonts.size() >= kFontsKept) p.fonts.clear();
    FontTexels font;
    font.width = font_sprite.tex_width;
    font.height = font_sprite.tex_height;
    if (font.width > max_texture_size() || font.height > max_texture_size() ||
        !read_texture_texels(texture, font.width, font.height, font.texels))
        return nullptr;
    return &(p.fonts[texture] = std::move(font));
}

// Room in the sheet for w x h texels. A sheet without room grows, and the pictures in it are made
// again as their texts are printed; one at its largest size starts afresh. Either way the draws
// queued from it go out first, and every picture in it is forgotten.
bool place_in_sheet(int32_t w, int32_t h, int32_t* x, int32_t* y) {
    TextPictures& p = pictures();
    if (p.sheet != 0 && p.packer.place(w, h, x, y)) return true;
    const SheetSize next = grown_sheet(p.size, w, h, std::min(kLargestSheetSide, max_texture_size()));
    if (next.width == 0) return false;
    p.cache.clear_pictures();
    if (next == p.size) {
        release_queued_texture(p.sheet);
        p.packer.reset();
        return p.packer.place(w, h, x, y);
    }
    delete_texture(p.sheet);
    p.size = {};
    p.packer.reset(0, 0);
    p.sheet = new_texture(TextureWrap::kClampToEdge, TextureFilter::kNearest);
    if (p.sheet == 0) return false;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, next.width, next.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    p.size = next;
    p.packer.reset(next.width, next.height);
    return p.packer.place(w, h, x, y);
}

// Makes the picture of a text laid out one to one; texture 0 (draw the glyphs) otherwise.
TextPicture make_picture(std::string_view text, bool proportional, const SpriteSlot& font, const FontMetrics& metrics) {
    static std::vector<TextVertex> strip;
    double pen = 0.0;
    layout_text_piece(text, &pen, 0.0, proportional, font, metrics, strip);
    const FontTexels* texels = font_texels(font);
    LineLayout layout;
    TextureBuffer line;
    int32_t x = 0, y = 0;
    if (texels == nullptr || !one_to_one_layout(strip, texels->width, texels->height, layout) ||
        !compose_line(texels->texels, texels->width, texels->height, layout, kLargestSheetSide, line) ||
        !place_in_sheet(line.width, line.height, &x, &y))
        return {};
    // New texels where no queued draw samples: nothing queued needs to go out first.
    glBindTexture(GL_TEXTURE_2D, pictures().sheet);
    set_unpack_state();
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, line.width, line.height, GL_RGBA, GL_UNSIGNED_BYTE, line.texels.data());
    return {pictures().sheet, x, y, layout.width, layout.height};
}

}  // namespace

bool print_from_picture(std::string_view text, double x, double y, bool proportional, const SpriteSlot& font,
                        const FontMetrics& metrics) {
    if (text.size() > kLongestPictured || font.texture == 0) return false;
    follow_context();
    TextPictureCache& cache = pictures().cache;
    const TextKey key{font.texture, proportional, std::string(text)};
    const TextPicture* picture = cache.find(key);
    if (picture == nullptr) {
        if (!cache.printed_before(key)) return false;
        cache.insert(key, make_picture(text, proportional, font, metrics));
        picture = cache.find(key);
    }
    if (picture == nullptr || picture->texture == 0) return false;
    const float x0 = float(std::ceil(x)), y0 = float(std::ceil(y));
    const float x1 = x0 + float(picture->width), y1 = y0 + float(picture->height);
    // Every picture in the cache lies in the sheet as it is now: a sheet that grows forgets them.
    const float sheet_width = float(pictures().size.width), sheet_height = float(pictures().size.height);
    const float s0 = float(picture->x) / sheet_width, s1 = float(picture->x + picture->width) / sheet_width;
    const float t0 = float(picture->y) / sheet_height, t1 = float(picture->y + picture->height) / sheet_height;
    const Quad quad{{{x1, y0, s1, t1}, {x0, y0, s0, t1}, {x0, y1, s0, t0}, {x1, y1, s1, t0}}};
    queue_quad(textured_run(picture->texture, TextureWrap::kClampToEdge, TextureFilter::kNearest), quad,
               QuadSplit::kQuad, level_colour());
    return true;
}

void forget_text_pictures(uint32_t font_texture) {
    if (font_texture == 0) return;
    TextPictures& p = pictures();
    if (p.context != SDL_GL_GetCurrentContext()) return;  // nothing of this context is kept
    p.fonts.erase(font_texture);
    p.cache.forget_font(font_texture);
}

}  // namespace qnb
