// sprite_collision and frame_collision: masks fetched from the textures once per sprite and
// kept in the sprite store until the slot changes. The queue binds its own textures at every
// flush, so the binding is not put back.
#include <GL/gl.h>

#include <algorithm>

#include "runtime/gfx2d/collision.h"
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
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<uint8_t> mask(std::max<size_t>(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), 64), 0);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // One byte per texel with no row padding, whatever the width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (w > 0 && h > 0) glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, mask.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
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
