/*
 * Exercises PolygonBuilder without drawing. begin picks the sprite and mode and drops earlier
 * vertices. vertex turns sprite-pixel texture positions into texture coordinates and colours into
 * bytes. new_strip splices strips with repeated vertices.
 */
#include "runtime/gfx2d/polygon_builder.h"

#include <gtest/gtest.h>

namespace qnb {
namespace {

constexpr int32_t kKey = 0x8000FF;

TEST(PolygonBuilder, TexturePositionsAreSpritePixelsFromTheTop) {
    SpriteSlot s;
    s.width = 40;
    s.height = 20;
    s.tex_width = 64;
    s.tex_height = 32;
    PolygonBuilder b;
    b.begin(&s, kPolygonTriangles);
    b.vertex(1, 2, 0, 0, 0xFFFFFF, kKey, 1.0f);
    // Both points fit v = (height - ty) / tex_height: ty 0 gives 20 / 32 and ty 20 gives 0. u is
    // tx / tex_width = 40 / 64.
    b.vertex(3, 4, 40, 20, 0xFFFFFF, kKey, 1.0f);
    ASSERT_EQ(b.vertices().size(), 2u);
    EXPECT_FLOAT_EQ(b.vertices()[0].u, 0.0f);
    EXPECT_FLOAT_EQ(b.vertices()[0].v, 20.0f / 32);  // the image's top edge
    EXPECT_FLOAT_EQ(b.vertices()[1].u, 40.0f / 64);
    EXPECT_FLOAT_EQ(b.vertices()[1].v, 0.0f);
    EXPECT_TRUE(b.textured());
    b.begin(nullptr, kPolygonFan);  // untextured: coordinates stay 0, old vertices gone
    b.vertex(1, 2, 30, 30, 0xFFFFFF, kKey, 1.0f);
    ASSERT_EQ(b.vertices().size(), 1u);
    EXPECT_FLOAT_EQ(b.vertices()[0].u, 0.0f);
    EXPECT_FALSE(b.textured());
}

TEST(PolygonBuilder, ColoursAndAlpha) {
    PolygonBuilder b;
    b.begin(nullptr, kPolygonFan);
    b.vertex(0, 0, 0, 0, 0xFFFFFF, kKey, 1.0f);
    EXPECT_FALSE(b.vertex_colours());  // white does not switch vertex colours on
    // Colours are 0xBBGGRR, so red is 0x12 and blue 0x56. Alpha 0.5 becomes 127, not 128.
    b.vertex(0, 0, 0, 0, 0x563412, kKey, 0.5f);
    EXPECT_TRUE(b.vertex_colours());
    b.vertex(0, 0, 0, 0, kKey, kKey, 1.0f);
    const auto& v = b.vertices();
    EXPECT_EQ(v[0].alpha, 255);
    EXPECT_EQ(v[1].red, 0x12);
    EXPECT_EQ(v[1].green, 0x34);
    EXPECT_EQ(v[1].blue, 0x56);
    EXPECT_EQ(v[1].alpha, 127);
    EXPECT_EQ(v[2].alpha, 0);  // the colour key is fully transparent
    b.begin(nullptr, kPolygonFan);
    EXPECT_FALSE(b.vertex_colours());
}

TEST(PolygonBuilder, NewStripJoinsByDegenerateTriangles) {
    PolygonBuilder b;
    b.begin(nullptr, kPolygonStrip);
    b.new_strip();  // nothing to join yet
    EXPECT_TRUE(b.vertices().empty());
    for (int i = 0; i < 4; ++i) b.vertex(i, 0, 0, 0, 0xFFFFFF, kKey, 1.0f);
    // The strip's last vertex (3) is repeated here, and the next one given (10) is repeated too.
    // These degenerate triangles join the strips without covering anything.
    b.new_strip();
    b.new_strip();  // a second call before a vertex adds nothing
    b.vertex(10, 0, 0, 0, 0xFFFFFF, kKey, 1.0f);
    b.vertex(11, 0, 0, 0, 0xFFFFFF, kKey, 1.0f);
    std::vector<float> xs;
    for (const PolygonVertex& v : b.vertices()) xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 3, 10, 10, 11}));
}

TEST(PolygonBuilder, ResetParameterReturnsToFan) {
    PolygonBuilder b;
    b.begin(nullptr, kPolygonStrip);
    // The mode goes back to fan whatever begin set.
    b.reset_parameter();
    EXPECT_EQ(b.mode(), kPolygonFan);
}

}  // namespace
}  // namespace qnb
