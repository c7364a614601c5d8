// Pixel-exact collision of two sprites or two animation frames, decided on the sprites'
// collision masks (one alpha byte per texel, bottom texel row first). The mask test is pure;
// collision_gl.cpp fetches the masks from the textures on first use.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// One sprite placed for the test: its mask, where the area taking part starts on screen and
// how large it is, and where the whole image's top-left corner lies (differs for frames).
struct CollisionPart {
    const std::vector<uint8_t>* mask;  // nullptr: never solid
    int32_t row_length;                // the texture width
    int32_t image_height;              // the image height, to turn y into a bottom-up row
    int32_t x, y, width, height;       // area taking part (the whole image, or one frame)
    int32_t origin_x, origin_y;        // screen position of the image's top-left pixel
};

// True when the two areas share at least one pixel (end exclusive: touching edges do not).
bool parts_overlap(const CollisionPart& a, const CollisionPart& b);

// True when a screen point of the overlap is solid in both masks. The overlap's centre is
// tried first, then every second row and column in four interleaved passes, so large
// overlaps are decided early. Points outside a mask count as clear.
bool parts_collide(const CollisionPart& a, const CollisionPart& b);

// Places a whole sprite at (x, y).
CollisionPart sprite_part(const SpriteSlot& slot, const std::vector<uint8_t>* mask, int32_t x, int32_t y);
// Places one frame of a sprite at (x, y); a sprite without frame size takes part whole.
CollisionPart frame_part(const SpriteSlot& slot, const std::vector<uint8_t>* mask, int32_t frame,
                         int32_t x, int32_t y);

// 1 when the two sprites, placed at their positions, share a pixel that is solid in both.
int32_t sprite_collision(int32_t id1, int32_t x1, int32_t y1, int32_t id2, int32_t x2, int32_t y2);
// The same for one animation frame of each sprite.
int32_t frame_collision(int32_t id1, int32_t frame1, int32_t x1, int32_t y1, int32_t id2, int32_t frame2,
                        int32_t x2, int32_t y2);

}  // namespace qnb
