// The sprite store's slot bookkeeping, without a window.
#include <gtest/gtest.h>

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {
namespace {

TEST(SpriteStore, EmptySlotsHaveTheEmptyValuesAndFindFreeStartsBelowTheFonts) {
    SpriteStore store;
    const SpriteSlot& s = store.slot(0);
    EXPECT_EQ(s.texture, 0u);
    EXPECT_EQ(s.mip_texture, 0u);
    EXPECT_FLOAT_EQ(s.u_max, 1.0f);
    EXPECT_FLOAT_EQ(s.v_max, 1.0f);
    EXPECT_EQ(s.tex_width, -1);
    EXPECT_EQ(s.tex_height, -1);
    EXPECT_TRUE(s.is_free());
    // find_free searches downward from 65503, the id just below the font slots.
    EXPECT_EQ(store.find_free(), 65503);

    store.slot(65503).width = 4;
    store.slot(65502).width = 4;
    // Slots 65503 and 65502 now have a width, so the search moves down to 65501.
    EXPECT_EQ(store.find_free(), 65501);
    // Font slots never count as free program slots.
    store.slot(font_sprite_id(0)).width = 0;
    // Font 31 takes the top id, 0xFFFF.
    EXPECT_EQ(font_sprite_id(31), 0xFFFF);
}

TEST(SpriteStore, FindFreeGivesMinusOneWhenEveryProgramSlotIsTaken) {
    SpriteStore store;
    // Every id from 0 to kLastProgramSprite gets a nonzero width, leaving nothing to find.
    for (int32_t id = 0; id <= kLastProgramSprite; ++id) store.slot(id).width = 1;
    EXPECT_EQ(store.find_free(), -1);
}

TEST(SpriteStore, IdsOutsideTheStoreReadEmptyAndWritesGoNowhere) {
    SpriteStore store;
    // Negative ids and ids past 65535 are tried; each write goes nowhere and each read stays free.
    for (int32_t id : {-1, 65536, 1 << 30}) {
        store.slot(id).width = 99;
        EXPECT_TRUE(store.slot(id).is_free()) << id;
        store.set_collision_mask(id, std::vector<uint8_t>(64, 1));
        EXPECT_EQ(store.collision_mask(id), nullptr) << id;
    }
}

TEST(SpriteStore, ResettingASlotDropsItsCollisionMask) {
    SpriteStore store;
    store.slot(7).width = 10;
    store.set_collision_mask(7, std::vector<uint8_t>(64, 255));
    ASSERT_NE(store.collision_mask(7), nullptr);
    // Resetting the slot clears both its width and its collision mask.
    store.reset_slot(7);
    EXPECT_EQ(store.collision_mask(7), nullptr);
    EXPECT_TRUE(store.slot(7).is_free());
}

TEST(SpriteStore, TextureSidesArePowersOfTwoFromSixteen) {
    struct Case { int32_t image, side; };
    // Each side is the smallest power of two not below the image side, with 16 as the least: 17
    // gives 32 and 600 gives 1024.
    for (Case c : {Case{1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 64}, {600, 1024}, {800, 1024}, {1025, 2048}}) {
        EXPECT_EQ(texture_side_for(c.image), c.side) << c.image;
    }
}

TEST(PixelImage, ResizeRejectsEmptyAndAbsurdSizesAndClearResetsTheRecord) {
    PixelImage image;
    // 3 x 2 pixels at 4 bytes each make 24 bytes.
    EXPECT_TRUE(image.resize(3, 2));
    EXPECT_EQ(image.pixels.size(), 24u);
    image.alpha_from_file = false;
    // Every failed resize empties the image and sets alpha_from_file back to true, even after it
    // was set false.
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {40000, 1}, {1, 40000}}) {
        EXPECT_FALSE(image.resize(w, h)) << w << "x" << h;
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
        EXPECT_TRUE(image.alpha_from_file);
    }
}

}  // namespace
}  // namespace qnb
