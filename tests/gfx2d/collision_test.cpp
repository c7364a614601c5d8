#include "runtime/gfx2d/collision.h"

#include <gtest/gtest.h>

namespace qnb {
namespace {

// A sprite image of w x h in a 16 x 16 texture with a mask that is solid where `solid` says.
struct MaskSprite {
    SpriteSlot slot;
    std::vector<uint8_t> mask;
    MaskSprite(int w, int h, bool (*solid)(int x, int y)) : mask(256, 0) {
        slot.width = int16_t(w);
        slot.height = int16_t(h);
        slot.tex_width = 16;
        slot.tex_height = 16;
        // Bottom texel row first: image row y sits in mask row h - 1 - y.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) mask[size_t((h - 1 - y) * 16 + x)] = solid(x, y) ? 255 : 0;
    }
};

bool all(int, int) { return true; }
bool top_left_pixel_only(int x, int y) { return x == 0 && y == 0; }

TEST(Collision, OverlapRules) {
    MaskSprite a(8, 8, all), b(8, 8, all);
    struct Case { int x2, y2; bool hit; };
    const Case cases[] = {
        {8, 0, false},   // touching edge to edge (x1 + w1 = x2)
        {0, 8, false},
        {7, 7, true},    // one shared pixel
        {-7, -7, true},
        {100, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parts_collide(sprite_part(a.slot, &a.mask, 0, 0), sprite_part(b.slot, &b.mask, c.x2, c.y2)), c.hit)
            << c.x2 << "," << c.y2;
    }
}

TEST(Collision, OnlySolidPixelsInBothMasksCount) {
    MaskSprite dot(8, 8, top_left_pixel_only), block(8, 8, all);
    // The dot's only solid pixel is its top-left: hit only where the block covers it.
    EXPECT_TRUE(parts_collide(sprite_part(dot.slot, &dot.mask, 10, 10), sprite_part(block.slot, &block.mask, 3, 3)));
    EXPECT_FALSE(parts_collide(sprite_part(dot.slot, &dot.mask, 10, 10), sprite_part(block.slot, &block.mask, 11, 10)));
    EXPECT_FALSE(parts_collide(sprite_part(dot.slot, &dot.mask, 10, 10), sprite_part(block.slot, &block.mask, 10, 11)));
    // Orientation of the mask: the bottom-right pixel of the dot sprite is clear.
    MaskSprite corner(1, 1, all);
    EXPECT_FALSE(parts_collide(sprite_part(dot.slot, &dot.mask, 0, 0), sprite_part(corner.slot, &corner.mask, 7, 7)));
    EXPECT_TRUE(parts_collide(sprite_part(dot.slot, &dot.mask, 0, 0), sprite_part(corner.slot, &corner.mask, 0, 0)));
}

// A 16 x 8 sheet of two 8 x 8 frames: frame 0 clear, frame 1 solid.
bool right_half(int x, int) { return x >= 8; }

TEST(Collision, FramesTakePartWithTheirOwnPixels) {
    MaskSprite sheet(16, 8, right_half), block(8, 8, all);
    sheet.slot.frame_width = 8;
    sheet.slot.frame_height = 8;
    const CollisionPart other = sprite_part(block.slot, &block.mask, 0, 0);
    EXPECT_FALSE(parts_collide(frame_part(sheet.slot, &sheet.mask, 0, 0, 0), other));
    EXPECT_TRUE(parts_collide(frame_part(sheet.slot, &sheet.mask, 1, 0, 0), other));
    // Frame 1 placed right of the block only touches it.
    EXPECT_FALSE(parts_collide(frame_part(sheet.slot, &sheet.mask, 1, 8, 0), other));
    // Frames beyond the sheet read as clear instead of outside the mask.
    EXPECT_FALSE(parts_collide(frame_part(sheet.slot, &sheet.mask, 1000, 0, 0), other));
    EXPECT_FALSE(parts_collide(frame_part(sheet.slot, &sheet.mask, -5, 0, 0), other));
    // Without a frame size the sprite takes part whole.
    sheet.slot.frame_width = 0;
    EXPECT_TRUE(parts_collide(frame_part(sheet.slot, &sheet.mask, 0, -8, 0), other));
}

TEST(Collision, MissingMasksNeverHitAndShortMasksEndAtTheirSize) {
    MaskSprite a(8, 8, all), dot(1, 1, all);
    EXPECT_FALSE(parts_collide(sprite_part(a.slot, nullptr, 0, 0), sprite_part(a.slot, &a.mask, 0, 0)));
    // Four solid bytes: only the first four pixels of the bottom image row exist.
    std::vector<uint8_t> short_mask(4, 255);
    const CollisionPart s = sprite_part(a.slot, &short_mask, 0, 0);
    EXPECT_TRUE(parts_collide(s, sprite_part(dot.slot, &dot.mask, 3, 7)));
    EXPECT_FALSE(parts_collide(s, sprite_part(dot.slot, &dot.mask, 4, 7)));
    EXPECT_FALSE(parts_collide(s, sprite_part(dot.slot, &dot.mask, 0, 0)));
}

}  // namespace
}  // namespace qnb
