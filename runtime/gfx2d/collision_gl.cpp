// sprite_collision and frame_collision: masks read from the textures (through a framebuffer)
// once per sprite and kept in the sprite store until the slot changes.
#include <algorithm>

#include "runtime/gfx2d/collision.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gl/draw_queue.h"

namespace qnb {

namespace {

const std::vector<uint8_t>* mask_of(int32_t id) {
    SpriteStore& store = sprite_store();
    if (const std::vector<uint8_t>* mask = store.collision_mask(id)) return mask;
    const SpriteSlot& slot = store.slot(id);
    if (!SpriteStore::valid_id(id) || slot.texture == 0) return nullptr;
    // A screen's sprite may still have queued draws to receive.
    flush();
    const int32_t w = std::max<int32_t>(slot.tex_width, 0), h = std::max<int32_t>(slot.tex_height, 0);
    // One byte per texel, the texel's alpha; a texture that cannot be read leaves the mask clear.
    std::vector<uint8_t> mask(std::max<size_t>(size_t(w) * size_t(h), 64), 0);
    std::vector<uint8_t> texels;
    if (read_texture_texels(slot.texture, w, h, texels))
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) mask[i] = texels[i * 4 + 3];
    store.set_collision_mask(id, std::move(mask));
    return store.collision_mask(id);
}

}  // namespace

int32_t sprite_collision(int32_t id1, int32_t x1, int32_t y1, int32_t id2, int32_t x2, int32_t y2) {
    const CollisionPart a = sprite_part(sprite(id1), nullptr, x1, y1);
    const CollisionPart b = sprite_part(sprite(id2), nullptr, x2, y2);
    // No overlap needs no mask: decided before any texture is read.
    if (!parts_overlap(a, b)) return 0;
    const std::vector<uint8_t>* m1 = mask_of(id1);
    const std::vector<uint8_t>* m2 = mask_of(id2);
    return parts_collide(sprite_part(sprite(id1), m1, x1, y1), sprite_part(sprite(id2), m2, x2, y2)) ? 1 : 0;
}

int32_t frame_collision(int32_t id1, int32_t frame1, int32_t x1, int32_t y1, int32_t id2, int32_t frame2,
                        int32_t x2, int32_t y2) {
    const CollisionPart a = frame_part(sprite(id1), nullptr, frame1, x1, y1);
    const CollisionPart b = frame_part(sprite(id2), nullptr, frame2, x2, y2);
    if (!parts_overlap(a, b)) return 0;
    const std::vector<uint8_t>* m1 = mask_of(id1);
    const std::vector<uint8_t>* m2 = mask_of(id2);
    return parts_collide(frame_part(sprite(id1), m1, frame1, x1, y1),
                         frame_part(sprite(id2), m2, frame2, x2, y2)) ? 1 : 0;
}

}  // namespace qnb
