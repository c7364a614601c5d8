// The sprite store: 65,536 slots, each one OpenGL texture (plus, for loaded pictures, a
// mipmapped copy made when first asked for) with the sizes needed to draw it, and a cache of
// per-sprite collision masks.
// Ids 0..65,503 belong to the program; 0xFFE0 + n holds the bitmap of font n (n = 0..31).
// Everything here is plain data: no OpenGL calls, so it can be used and tested without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

constexpr int32_t kSpriteSlotCount = 65536;
constexpr int32_t kFontSpriteBase = 0xFFE0;       // font n lives in slot kFontSpriteBase + n
constexpr int32_t kFontCount = 32;
constexpr int32_t kLastProgramSprite = 65503;     // highest id the program owns
constexpr int32_t kScratchSprite = 65503;         // scratch space of the offscreen fallback path

struct SpriteSlot {
    uint32_t texture = 0;      // OpenGL texture name, 0 = none
    uint32_t mip_texture = 0;  // mipmapped copy, 0 = none (not made yet, or the slot has none)
    float u_max = 1.0f;        // width / tex_width: s of the image's right edge
    float v_max = 1.0f;        // height / tex_height: t of the image's top edge
    int16_t tex_width = -1;    // power-of-two texture size, -1 when empty
    int16_t tex_height = -1;
    int16_t width = 0;         // image size in pixels; width 0 = the slot is free
    int16_t height = 0;
    int16_t frame_width = 0;   // animation frame size, 0 = not cut into frames
    int16_t frame_height = 0;
    bool opaque = false;       // every pixel of the picture has alpha 255, as uploaded
    bool mipmappable = false;  // a loaded picture: its mipmapped copy can be made from the texture
    bool clear_around = false; // the texels around the picture are transparent black (no normal map)

    bool is_free() const { return width == 0; }
};

class SpriteStore {
public:
    SpriteStore();

    static bool valid_id(int32_t id) { return id >= 0 && id < kSpriteSlotCount; }

    // The slot of id. Ids outside 0..65,535 get a detached empty slot (reset on every call), so a
    // bad id from a program reads as "empty" and writes go nowhere instead of out of bounds.
    SpriteSlot& slot(int32_t id);
    const SpriteSlot& slot(int32_t id) const;

    // Puts the slot back to its empty values (textures are the caller's to delete first).
    void reset_slot(int32_t id);

    // Highest id from 65,503 downward whose slot is free; -1 if none.
    int32_t find_free() const;

    // Collision masks: one alpha byte per texel, tex_width x tex_height (at least 64 bytes),
    // made on first use by the collision test and dropped when the slot changes.
    const std::vector<uint8_t>* collision_mask(int32_t id) const;
    void set_collision_mask(int32_t id, std::vector<uint8_t> mask);
    void drop_collision_mask(int32_t id);
    void drop_all_collision_masks();

private:
    std::vector<SpriteSlot> slots_;
    std::unordered_map<int32_t, std::vector<uint8_t>> masks_;
    mutable SpriteSlot detached_;
};

// The process-wide store (held for the display object; lives until the process ends).
SpriteStore& sprite_store();

// Read access for the drawing, font and screen code.
inline const SpriteSlot& sprite(int32_t id) { return sprite_store().slot(id); }
inline uint32_t sprite_texture_name(int32_t id) { return sprite(id).texture; }
inline int32_t font_sprite_id(int32_t font) { return kFontSpriteBase + font; }

// Power-of-two texture side for an image side: 8 doubled until not below it (1..16 -> 16,
// 17..32 -> 32, ...).
int32_t texture_side_for(int32_t image_side);

}  // namespace qnb
