// Pictures of printed texts: a text printed again draws as one quad instead of a quad per glyph.
// Where every glyph copies its font's texels one to one (whole-texel edges at the glyph's own
// size, so every pixel samples a texel centre, with either filter), a picture holding exactly
// those texels side by side gives the same pixels from one quad. The pictures share one large
// texture, so consecutive texts still draw in one run. This part is pure: which texels go where,
// where a picture goes in the shared texture, and the bookkeeping of the pictures (least
// recently used out first, bounded in count) and how large the texture needs to be. The texture
// lives in text_pictures_gl.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/gfx2d/text_layout.h"
#include "runtime/gfx2d/texture_build.h"

namespace qnb {

// One glyph's texels: from the font texture's column font_x, row font_y (its bottom row) up,
// `width` columns and the line's height in rows, to the line's column line_x.
struct GlyphCopy {
    int32_t line_x;
    int32_t font_x;
    int32_t font_y;
    int32_t width;
};

struct LineLayout {
    std::vector<GlyphCopy> glyphs;
    int32_t width = 0;   // from the first glyph's left edge to the last one's right edge
    int32_t height = 0;  // the font's cell height
};

// The copies of a laid-out strip (four vertices per glyph) in a font texture of font_width x
// font_height texels; false when some glyph does not map its texels one to one onto pixels.
bool one_to_one_layout(const std::vector<TextVertex>& strip, int32_t font_width, int32_t font_height,
                       LineLayout& out);

// The line's texels (layout.width x layout.height, bottom row first) copied from the font's
// (font_width x font_height RGBA texels, bottom row first); columns between glyphs transparent.
// False for a layout that reaches outside the font or a line larger than max_side.
bool compose_line(const std::vector<uint8_t>& font_texels, int32_t font_width, int32_t font_height,
                  const LineLayout& layout, int32_t max_side, TextureBuffer& out);

// Places pictures side by side in rows of a width x height texture, each row as high as the
// pictures in it (texts of one font share rows).
class ShelfPacker {
public:
    ShelfPacker(int32_t width, int32_t height) : width_(width), height_(height) {}
    // Room for w x h texels at (x, y); false when none is left.
    bool place(int32_t w, int32_t h, int32_t* x, int32_t* y);
    // Everything placed is given up: the whole texture is free again.
    void reset();
    // The same for a texture of another size.
    void reset(int32_t width, int32_t height);

private:
    struct Shelf {
        int32_t y, height, used;
    };
    int32_t width_, height_;
    int32_t next_y_ = 0;
    std::vector<Shelf> shelves_;
};

// The shared texture's size: it starts as small as the first picture allows and grows only when
// a picture finds no room, since a program printing a few short texts should not hold a large
// texture for them.
struct SheetSize {
    int32_t width = 0;  // 0 x 0: no texture yet
    int32_t height = 0;
    bool operator==(const SheetSize&) const = default;
};
// The next size for a sheet that has no room for a w x h picture: powers of two, at least
// 64 x 16; wide enough for the picture, and twice as high when the width alone does not change;
// neither side above max_side. `now` itself when it cannot grow, and 0 x 0 for a picture that
// could never fit.
SheetSize grown_sheet(SheetSize now, int32_t w, int32_t h, int32_t max_side);

struct TextKey {
    uint32_t font_texture = 0;
    bool proportional = false;
    std::string text;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        return std::hash<std::string>{}(k.text) * 31u + k.font_texture * 2u + (k.proportional ? 1u : 0u);
    }
};

// Where a text's picture lies in the shared texture; texture 0 for a text that is printed glyph
// by glyph (it does not map one to one, or there was no room).
struct TextPicture {
    uint32_t texture = 0;
    int32_t x = 0, y = 0;  // texel of its bottom-left corner
    int32_t width = 0;     // pixels of the text
    int32_t height = 0;
};

class TextPictureCache {
public:
    static constexpr size_t kMaxPictures = 512;
    static constexpr size_t kMaxRemembered = 4096;

    // The picture of `key`, now the most recently used; nullptr when there is none.
    const TextPicture* find(const TextKey& key);
    // True when `key` was printed before without a picture; otherwise remembers it (only texts
    // printed twice get a picture, so one-off texts cost nothing).
    bool printed_before(const TextKey& key);
    // Adds a picture (the least recently used one goes when there are too many).
    void insert(const TextKey& key, const TextPicture& picture);
    // Drops every picture made from this font texture (its texels changed or it went).
    void forget_font(uint32_t font_texture);
    // Drops every picture, and what was remembered of texts printed once.
    void clear();
    // Drops every picture but remembers which texts were printed (their pictures are made again
    // at their next print).
    void clear_pictures();

    size_t size() const { return order_.size(); }

private:
    struct Entry {
        TextKey key;
        TextPicture picture;
    };
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
    std::unordered_set<size_t> remembered_;  // hashes of texts printed once
};

}  // namespace qnb
