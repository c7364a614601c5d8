// The mask test behind sprite_collision and frame_collision.
#include "runtime/gfx2d/collision.h"

#include <algorithm>

namespace qnb {

namespace {

// A screen point maps to a mask index: the column is counted from the image's left, and the row is
// flipped because the mask stores the bottom row first. With image_height 32 and origin_y 100, sy
// = 100 gives row 31.
bool solid(const CollisionPart& p, int64_t sx, int64_t sy) {
    if (p.mask == nullptr || p.row_length <= 0) return false;
    const int64_t column = sx - p.origin_x;
    const int64_t row = int64_t(p.image_height) - 1 - (sy - p.origin_y);
    // A frame number beyond the picture, or a mask smaller than the slot claims, must read as
    // clear rather than outside the buffer.
    if (column < 0 || column >= p.row_length || row < 0) return false;
    // row_length is the texture width, which can exceed the image width, so the index steps by it.
    const int64_t index = row * p.row_length + column;
    if (index >= int64_t(p.mask->size())) return false;
    return (*p.mask)[size_t(index)] != 0;
}

}  // namespace

// The areas are intersected in 64 bits, so x + width cannot overflow.
bool parts_overlap(const CollisionPart& a, const CollisionPart& b) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x);
    const int64_t x1 = std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t y0 = std::max<int64_t>(a.y, b.y);
    const int64_t y1 = std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    return x0 < x1 && y0 < y1;
}

bool parts_collide(const CollisionPart& a, const CollisionPart& b) {
    const int64_t x0 = std::max<int64_t>(a.x, b.x);
    const int64_t x1 = std::min<int64_t>(int64_t(a.x) + a.width, int64_t(b.x) + b.width);
    const int64_t y0 = std::max<int64_t>(a.y, b.y);
    const int64_t y1 = std::min<int64_t>(int64_t(a.y) + a.height, int64_t(b.y) + b.height);
    if (x0 >= x1 || y0 >= y1) return false;
    // A missing mask means no collision; the callers test the overlap first, before any mask is
    // fetched.
    if (a.mask == nullptr || b.mask == nullptr) return false;

    auto both = [&](int64_t sx, int64_t sy) { return solid(a, sx, sy) && solid(b, sx, sy); };
    if (both((x0 + x1) / 2, (y0 + y1) / 2)) return true;
    // The four passes (even or odd rows by even or odd columns) test each point of the overlap
    // once. A 4 x 4 overlap gets 4 points per pass, spread over the whole area.
    for (int64_t row_phase = 0; row_phase < 2; ++row_phase) {
        for (int64_t column_phase = 0; column_phase < 2; ++column_phase) {
            for (int64_t sy = y0 + row_phase; sy < y1; sy += 2) {
                for (int64_t sx = x0 + column_phase; sx < x1; sx += 2) {
                    if (both(sx, sy)) return true;
                }
            }
        }
    }
    return false;
}

CollisionPart sprite_part(const SpriteSlot& slot, const std::vector<uint8_t>* mask, int32_t x, int32_t y) {
    // For a whole sprite the area and the image origin are both at (x, y).
    return {mask, slot.tex_width, slot.height, x, y, slot.width, slot.height, x, y};
}

CollisionPart frame_part(const SpriteSlot& slot, const std::vector<uint8_t>* mask, int32_t frame,
                         int32_t x, int32_t y) {
    if (slot.frame_width <= 0 || slot.frame_height <= 0) return sprite_part(slot, mask, x, y);
    // n is the number of frames per image row, at least 1 so that % and / never divide by zero.
    // With width 128, frame_width 32 and frame 5: n 4, column 1, row 1, offset (32, 32).
    const int32_t n = std::max(1, slot.width / slot.frame_width);
    // Frames are numbered from the image's top-left, row by row.
    const int64_t offset_x = int64_t(slot.frame_width) * (frame % n);
    const int64_t offset_y = int64_t(slot.frame_height) * (frame / n);
    // The shifted origin can leave the 32-bit range, so it is clamped.
    auto clamp32 = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    // The area is the frame placed at (x, y); the image origin moves up and left by the frame's
    // offset, so the mask lines up under that frame.
    return {mask, slot.tex_width, slot.height, x, y, slot.frame_width, slot.frame_height,
            clamp32(x - offset_x), clamp32(y - offset_y)};
}

}  // namespace qnb
