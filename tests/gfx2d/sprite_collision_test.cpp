// Collisions decided on masks fetched from real textures.
#include "draw_fixture.h"
#include "runtime/gfx2d/collision.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

using SpriteCollision = DrawTest;

TEST_F(SpriteCollision, MasksComeFromTheTextureAlpha) {
    // A ring: opaque border of an 8 x 8 picture, transparent inside.
    make_sprite(1, 8, 8, [](int x, int y) {
        const bool edge = x == 0 || y == 0 || x == 7 || y == 7;
        return Rgba{255, 255, 255, uint8_t(edge ? 255 : 0)};
    });
    make_sprite(2, 2, 2, [](int, int) { return Rgba{255, 255, 255, 255}; });
    struct Case { int x2, y2; int hit; };
    const Case cases[] = {
        {3, 3, 0},    // inside the hole
        {-1, 3, 1},   // over the left border
        {6, 6, 1},    // over the bottom-right corner
        {8, 3, 0},    // touching edge to edge
        {3, -2, 0},
        {3, -1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sprite_collision(1, 0, 0, 2, c.x2, c.y2), c.hit) << c.x2 << "," << c.y2;
    ASSERT_NE(sprite_store().collision_mask(1), nullptr);  // cached after first use
    EXPECT_EQ(sprite_store().collision_mask(1)->size(), 256u);
    EXPECT_EQ(sprite_collision(1, 0, 0, 700, 3, 3), 0);  // an empty slot never collides
}

TEST_F(SpriteCollision, FramesUseTheirOwnPixels) {
    // Two 8 x 8 frames side by side: frame 0 transparent, frame 1 opaque.
    make_sprite(3, 16, 8, [](int x, int) { return Rgba{255, 255, 255, uint8_t(x >= 8 ? 255 : 0)}; });
    sprite_store().slot(3).frame_width = 8;
    sprite_store().slot(3).frame_height = 8;
    make_sprite(4, 8, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
    EXPECT_EQ(frame_collision(3, 0, 0, 0, 4, 0, 4, 4), 0);
    EXPECT_EQ(frame_collision(3, 1, 0, 0, 4, 0, 4, 4), 1);
    EXPECT_EQ(frame_collision(3, 1, 0, 0, 4, 0, 8, 0), 0);  // edge to edge
}

}  // namespace
}  // namespace qnb
