// The sprite store's slots and collision-mask cache.
#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// Every one of the 65,536 slots starts empty (width 0).
SpriteStore::SpriteStore() : slots_(kSpriteSlotCount) {}

// A reference to the detached slot lasts only until the next call with a bad id, which empties it
// again.
SpriteSlot& SpriteStore::slot(int32_t id) {
    if (!valid_id(id)) {
        detached_ = SpriteSlot{};
        return detached_;
    }
    return slots_[size_t(id)];
}

const SpriteSlot& SpriteStore::slot(int32_t id) const {
    if (!valid_id(id)) {
        detached_ = SpriteSlot{};
        return detached_;
    }
    return slots_[size_t(id)];
}

// Dropping the mask too keeps a stale mask from outliving the picture it was made from.
void SpriteStore::reset_slot(int32_t id) {
    if (!valid_id(id)) return;
    slots_[size_t(id)] = SpriteSlot{};
    masks_.erase(id);
}

int32_t SpriteStore::find_free() const {
    // Starts at kLastProgramSprite, so the font slots above it are never handed out.
    for (int32_t id = kLastProgramSprite; id >= 0; --id) {
        if (slots_[size_t(id)].width == 0) return id;
    }
    return -1;
}

// Needs no id check: set_collision_mask only ever stores valid ids.
const std::vector<uint8_t>* SpriteStore::collision_mask(int32_t id) const {
    auto it = masks_.find(id);
    return it == masks_.end() ? nullptr : &it->second;
}

void SpriteStore::set_collision_mask(int32_t id, std::vector<uint8_t> mask) {
    if (!valid_id(id)) return;
    masks_[id] = std::move(mask);
}

void SpriteStore::drop_collision_mask(int32_t id) { masks_.erase(id); }

void SpriteStore::drop_all_collision_masks() { masks_.clear(); }

SpriteStore& sprite_store() {
    static SpriteStore store;
    return store;
}

int32_t texture_side_for(int32_t image_side) {
    int32_t side = 16;
    while (side < image_side && side < (1 << 30)) side *= 2;
    return side;
}

}  // namespace qnb
