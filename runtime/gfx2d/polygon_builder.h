// The polygon builder: collects textured, coloured vertices between begin_polygon and
// end_polygon and joins separate strips with degenerate triangles. This part is pure data;
// polygon_draw_gl.cpp binds the sprite and hands the array to OpenGL.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// Laid out as OpenGL reads it: position at 0, texture position at 8, colour at 16.
#pragma pack(push, 1)
struct PolygonVertex {
    float x, y;
    float u, v;
    uint8_t red, green, blue, alpha;
};
#pragma pack(pop)
static_assert(sizeof(PolygonVertex) == 20, "the vertex arrays use a stride of 20 bytes");

enum PolygonMode : int32_t { kPolygonFan = 0, kPolygonTriangles = 1, kPolygonStrip = 2 };

class PolygonBuilder {
public:
    // Starts a polygon. With a sprite (slot given), texture positions are sprite pixels; with
    // none (nullptr), texture coordinates stay 0.
    void begin(const SpriteSlot* slot, int32_t mode);
    // Appends a vertex; colour 0xFFFFFF is plain white and leaves vertex colours off. The
    // colour key gives alpha 0, any other colour the alpha level.
    void vertex(double x, double y, double tx, double ty, int32_t colour, int32_t colour_key,
                float alpha_level);
    // Starts a new strip joined to the previous one by degenerate triangles.
    void new_strip();
    // Back to the start-of-frame parameter (mode 0), as the present step asks.
    void reset_parameter() { mode_ = kPolygonFan; }

    const std::vector<PolygonVertex>& vertices() const { return vertices_; }
    int32_t mode() const { return mode_; }
    bool textured() const { return textured_; }
    bool vertex_colours() const { return vertex_colours_; }
    void set_vertex_colours() { vertex_colours_ = true; }

private:
    std::vector<PolygonVertex> vertices_;
    int32_t mode_ = kPolygonFan;
    bool textured_ = false;
    float inv_tex_width_ = 0.0f;
    float inv_tex_height_ = 0.0f;
    float image_height_ = 0.0f;
    bool vertex_colours_ = false;
    bool new_strip_ = false;
};

// The one builder of the process: one polygon at a time.
PolygonBuilder& polygon_builder();

}  // namespace qnb
