// Polygons through the builder, read back from the window.
#include <array>

#include "draw_fixture.h"
#include "runtime/gfx2d/polygon_draw.h"

namespace qnb {
namespace {

using testing::DrawTest;
using testing::Rgba;

using Polygon = DrawTest;

TEST_F(Polygon, FanTrianglesAndStripCoverTheSameSquare) {
    struct Case { int mode; std::vector<std::array<double, 2>> points; };
    const Case cases[] = {
        {0, {{0, 0}, {8, 0}, {8, 8}, {0, 8}}},
        {1, {{0, 0}, {8, 0}, {8, 8}, {0, 0}, {8, 8}, {0, 8}}},
        {2, {{0, 0}, {8, 0}, {0, 8}, {8, 8}}},
    };
    for (const Case& c : cases) {
        clear(0, 0, 0);
        begin_polygon(-1, c.mode);
        for (const auto& p : c.points) polygon_vertex(p[0], p[1], 0, 0, 0xFFFFFF);
        end_polygon();
        int on = 0;
        for (int32_t px : snapshot()) on += px != 0;
        EXPECT_EQ(on, 64) << "mode " << c.mode;
        EXPECT_EQ(pixel(0, 0), (Rgba{255, 255, 255, 255})) << "mode " << c.mode;
        EXPECT_EQ(pixel(7, 7), (Rgba{255, 255, 255, 255})) << "mode " << c.mode;
    }
    clear(0, 0, 0);
    begin_polygon(-1, 7);  // unknown mode: nothing
    for (const auto& p : cases[0].points) polygon_vertex(p[0], p[1], 0, 0, 0xFFFFFF);
    end_polygon();
    for (int32_t px : snapshot()) ASSERT_EQ(px, 0);
}

TEST_F(Polygon, StripsJoinedByDegenerateTrianglesDrawOnlyTheirOwnArea) {
    begin_polygon(-1, 2);
    for (auto p : {std::array<double, 2>{0, 0}, {4, 0}, {0, 4}, {4, 4}}) polygon_vertex(p[0], p[1], 0, 0, 0xFFFFFF);
    polygon_new_strip();
    for (auto p : {std::array<double, 2>{20, 20}, {24, 20}, {20, 24}, {24, 24}}) polygon_vertex(p[0], p[1], 0, 0, 0xFFFFFF);
    end_polygon();
    int on = 0;
    for (int32_t px : snapshot()) on += px != 0;
    EXPECT_EQ(on, 32);  // two 4 x 4 squares, nothing between them
    EXPECT_EQ(pixel(12, 12), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel(21, 21), (Rgba{255, 255, 255, 255}));
}

TEST_F(Polygon, VertexColoursAndTheKeyColour) {
    // One colour per vertex of a flat quad: the interior is that colour exactly.
    begin_polygon(-1, 0);
    for (auto p : {std::array<double, 2>{0, 0}, {8, 0}, {8, 8}, {0, 8}}) polygon_vertex(p[0], p[1], 0, 0, 0x4080C0);
    end_polygon();
    EXPECT_EQ(pixel(3, 3), (Rgba{0xC0, 0x80, 0x40, 255}));
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    // Key-coloured vertices are fully transparent: the alpha test drops them.
    begin_polygon(-1, 0);
    for (auto p : {std::array<double, 2>{20, 0}, {28, 0}, {28, 8}, {20, 8}}) polygon_vertex(p[0], p[1], 0, 0, 0x8000FF);
    end_polygon();
    EXPECT_EQ(pixel(23, 3), (Rgba{0, 0, 0, 255}));
}

TEST_F(Polygon, AlphaLevelReachesWhiteVertices) {
    // Plain white vertices still carry the alpha level, so a polygon blends like the rest.
    set_alpha_mode(-0.5);
    begin_polygon(-1, 0);
    for (auto p : {std::array<double, 2>{0, 0}, {8, 0}, {8, 8}, {0, 8}}) polygon_vertex(p[0], p[1], 0, 0, 0xFFFFFF);
    end_polygon();
    EXPECT_NEAR(pixel(3, 3).r, 127, 1);
}

TEST_F(Polygon, TexturePositionsAreSpritePixels) {
    // 4 x 4 picture: top half green, bottom half red.
    make_sprite(1, 4, 4, [](int, int y) { return y < 2 ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255}; });
    set_smoothing(false);
    // Map only the picture's bottom half (ty 2..4) onto an 8 x 8 square.
    begin_polygon(1, 0);
    polygon_vertex(0, 0, 0, 2, 0xFFFFFF);
    polygon_vertex(8, 0, 4, 2, 0xFFFFFF);
    polygon_vertex(8, 8, 4, 4, 0xFFFFFF);
    polygon_vertex(0, 8, 0, 4, 0xFFFFFF);
    end_polygon();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(pixel(x, y), (Rgba{255, 0, 0, 255})) << x << "," << y;
}

}  // namespace
}  // namespace qnb
