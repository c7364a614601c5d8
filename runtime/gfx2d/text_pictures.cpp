// Text pictures: the one-to-one check, composing a line from font texels, and the cache.
#include "runtime/gfx2d/text_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstring>


namespace qnb {

namespace {

// v as a whole number, or false when it is not one (or too large to be a texel or pixel).
bool whole(float v, int32_t* out) {
    // Past 2^24 a float no longer holds every whole number, so this bound also keeps the int32_t
    // cast in range; the negated test rejects NaN as well, since any comparison with NaN is false.
    if (!(std::fabs(v) < 16777216.0f) || v != std::floor(v)) return false;
    *out = int32_t(v);
    return true;
}

}  // namespace

bool one_to_one_layout(const std::vector<TextVertex>& strip, int32_t font_width, int32_t font_height,
                       LineLayout& out) {
    // Reset first so glyphs and sizes from an earlier call never carry over into this layout.
    out = LineLayout{};
    if (strip.size() < 4 || strip.size() % 4 != 0 || font_width <= 0 || font_height <= 0) return false;
    int32_t first_left = 0, top = 0, bottom = 0;
    // strip[0] is the first glyph's left bottom and strip[1] its left top, so the whole line takes
    // its height from the first glyph, e.g. top 10 and bottom 26 give 16; each later glyph must
    // match these rows.
    if (!whole(strip[0].x, &first_left) || !whole(strip[1].y, &top) || !whole(strip[0].y, &bottom)) return false;
    out.height = bottom - top;
    if (out.height <= 0) return false;
    int32_t right = first_left;
    for (size_t g = 0; g < strip.size(); g += 4) {
        // Corners: left bottom, left top, right bottom, right top (text_layout.h).
        const TextVertex& lb = strip[g];
        const TextVertex& rt = strip[g + 3];
        int32_t left = 0, font_x0 = 0, font_x1 = 0, font_y0 = 0, font_y1 = 0;
        // Each glyph must start exactly where the previous one ended (out.width + first_left), so
        // glyphs abut with no gap or overlap: a first glyph at x 5 and 8 wide leaves out.width 8,
        // and the next must start at 13.
        if (!whole(lb.x, &left) || !whole(rt.x, &right) || left != out.width + first_left) return false;
        if (lb.y != strip[0].y || rt.y != strip[1].y) return false;
        // Texture coordinates scaled to texels must land on whole texels, e.g. s 0.25 in a
        // 128-wide font is column 32; a fraction would sample between texels.
        if (!whole(lb.s * float(font_width), &font_x0) || !whole(rt.s * float(font_width), &font_x1)) return false;
        if (!whole(lb.t * float(font_height), &font_y0) || !whole(rt.t * float(font_height), &font_y1)) return false;
        const int32_t width = right - left;
        // One to one means the glyph covers exactly as many texels as pixels, across and up.
        if (width < 0 || font_x1 - font_x0 != width || font_y1 - font_y0 != out.height) return false;
        // A zero-width glyph still passes the checks but adds no copy.
        if (width > 0) out.glyphs.push_back({left - first_left, font_x0, font_y0, width});
        out.width = right - first_left;
    }
    // False also for a strip whose glyphs are all zero wide.
    return out.width > 0;
}

bool compose_line(const std::vector<uint8_t>& font_texels, int32_t font_width, int32_t font_height,
                  const LineLayout& layout, int32_t max_side, TextureBuffer& out) {
    if (layout.width <= 0 || layout.height <= 0 || layout.width > max_side || layout.height > max_side) return false;
    if (font_texels.size() != size_t(font_width) * size_t(font_height) * 4) return false;
    out.width = layout.width;
    out.height = layout.height;
    // The zero fill is what leaves columns no glyph covers transparent.
    out.texels.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    for (const GlyphCopy& g : layout.glyphs) {
        // Each glyph is checked before its rows are copied, so the memcpy below stays inside both
        // buffers.
        if (g.font_x < 0 || g.font_y < 0 || g.font_x + g.width > font_width || g.font_y + layout.height > font_height ||
            g.line_x < 0 || g.line_x + g.width > layout.width)
            return false;
        for (int32_t row = 0; row < layout.height; ++row) {
            // Row index is font_y + row counted from the bottom, times the font width plus the
            // column, times 4 bytes per RGBA texel.
            const uint8_t* from = &font_texels[(size_t(g.font_y + row) * size_t(font_width) + size_t(g.font_x)) * 4];
            std::memcpy(out.at(g.line_x, row), from, size_t(g.width) * 4);
        }
    }
    return true;
}

bool ShelfPacker::place(int32_t w, int32_t h, int32_t* x, int32_t* y) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
    // First fit among shelves of exactly this height; with width_ 256, a shelf with 200 used
    // cannot take a 60-wide picture.
    for (Shelf& shelf : shelves_) {
        if (shelf.height != h || shelf.used + w > width_) continue;
        *x = shelf.used;
        *y = shelf.y;
        shelf.used += w;
        return true;
    }
    // A new shelf opens at next_y_; when the height runs out, place fails even if other shelves
    // still have width to spare.
    if (next_y_ + h > height_) return false;
    shelves_.push_back({next_y_, h, w});
    *x = 0;
    *y = next_y_;
    next_y_ += h;
    return true;
}

void ShelfPacker::reset() {
    shelves_.clear();
    next_y_ = 0;
}

void ShelfPacker::reset(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    reset();
}

// A picture larger than max_side on either side can never fit, so the sheet stays 0 x 0.
SheetSize grown_sheet(SheetSize now, int32_t w, int32_t h, int32_t max_side) {
    if (w < 1 || h < 1 || w > max_side || h > max_side) return {};
    auto power_of_two = [](int32_t side, int32_t least) {
        int32_t p = least;
        while (p < side) p *= 2;
        return p;
    };
    SheetSize next;
    next.width = std::min(max_side, power_of_two(std::max(w, now.width), 64));
    next.height = std::min(max_side, power_of_two(std::max(h, now.height), 16));
    // From 0 x 0, a 100 x 12 picture gives 128 x 16; if that sheet is full, the width stays 128,
    // so the height doubles to 32. At max_side on both sides the result equals now.
    if (next.width == now.width && now.height > 0) next.height = std::min(max_side, now.height * 2);
    return next;
}

const TextPicture* TextPictureCache::find(const TextKey& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // splice moves the node to the front without invalidating any list iterator, so index_ stays
    // valid.
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->picture;
}

bool TextPictureCache::printed_before(const TextKey& key) {
    const size_t hash = TextKeyHash{}(key);
    if (remembered_.count(hash) != 0) return true;
    // When the set is full it is emptied whole, so texts seen once before that point must be
    // printed twice again to get a picture.
    if (remembered_.size() >= kMaxRemembered) remembered_.clear();
    remembered_.insert(hash);
    return false;
}

void TextPictureCache::insert(const TextKey& key, const TextPicture& picture) {
    // Replacing a key drops its old node, so a key is never in the list twice.
    if (auto it = index_.find(key); it != index_.end()) {
        order_.erase(it->second);
        index_.erase(it);
    }
    // The back is the least recently used; the loop makes room for the entry added next.
    while (order_.size() >= kMaxPictures) {
        index_.erase(order_.back().key);
        order_.pop_back();
    }
    order_.push_front({key, picture});
    index_[key] = order_.begin();
}

void TextPictureCache::forget_font(uint32_t font_texture) {
    for (auto it = order_.begin(); it != order_.end();) {
        if (it->key.font_texture != font_texture) {
            ++it;
            continue;
        }
        // Erase from index_ before the node goes, since it->key lives in the node.
        index_.erase(it->key);
        it = order_.erase(it);
    }
}

void TextPictureCache::clear() {
    clear_pictures();
    remembered_.clear();
}

void TextPictureCache::clear_pictures() {
    order_.clear();
    index_.clear();
}

}  // namespace qnb
