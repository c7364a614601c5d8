// Pictures of printed texts: a text printed again draws as one quad instead of a quad per glyph.
// Where every glyph copies its font's texels one to one (whole-texel edges at the glyph's own
// size, so every pixel samples a texel centre, with either filter), a picture holding exactly
// those texels side by side gives the same pixels from one quad. This part is pure: which texels go where, and the bookkeeping of
// the pictures (least recently used out first, bounded in count and bytes). The textures live in
// text_pictures_gl.cpp.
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

// The line's texels (bottom row first, power-of-two sides from 16) copied from the font's
// (font_width x font_height RGBA texels, bottom row first); the rest transparent. False for a
// layout that reaches outside the font or a line larger than max_side.
bool compose_line(const std::vector<uint8_t>& font_texels, int32_t font_width, int32_t font_height,
                  const LineLayout& layout, int32_t max_side, TextureBuffer& out);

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

struct TextPicture {
    uint32_t texture = 0;
    int32_t width = 0;  // pixels of the text
    int32_t height = 0;
    int32_t tex_width = 0;
    int32_t tex_height = 0;
};

class TextPictureCache {
public:
    static constexpr size_t kMaxPictures = 256;
    static constexpr size_t kMaxBytes = size_t(8) << 20;
    static constexpr size_t kMaxRemembered = 4096;

    // The picture of `key`, now the most recently used; nullptr when there is none.
    const TextPicture* find(const TextKey& key);
    // True when `key` was printed before without a picture; otherwise remembers it (only texts
    // printed twice get a picture, so one-off texts cost nothing).
    bool printed_before(const TextKey& key);
    // Adds a picture; the textures of pictures pushed out to stay within bounds go to `dropped`.
    void insert(const TextKey& key, const TextPicture& picture, std::vector<uint32_t>& dropped);
    // Drops every picture made from this font texture (its texels changed or it went).
    void forget_font(uint32_t font_texture, std::vector<uint32_t>& dropped);
    // Drops every picture (the textures are gone with their context when `dropped` is null).
    void clear(std::vector<uint32_t>* dropped);

    size_t size() const { return order_.size(); }
    size_t bytes() const { return bytes_; }

private:
    struct Entry {
        TextKey key;
        TextPicture picture;
    };
    static size_t bytes_of(const TextPicture& p) { return size_t(p.tex_width) * size_t(p.tex_height) * 4; }
    void drop_oldest(std::vector<uint32_t>& dropped);

    std::list<Entry> order_;  // most recently used first
    std::unordered_map<TextKey, std::list<Entry>::iterator, TextKeyHash> index_;
    std::unordered_set<size_t> remembered_;  // hashes of texts printed once
    size_t bytes_ = 0;
};

}  // namespace qnb
