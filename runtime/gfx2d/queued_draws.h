// How the 2D draws hand their corners to the GL layer's draw queue: colours from the render
// state, the filter from the smoothing switch, the triangles each form of draw stands for (in
// the order OpenGL splits that primitive, so the rasteriser sees the same triangles), and a
// guard that keeps coordinates that are not finite, or beyond any screen, away from the driver.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/sprite_quads.h"
#include "runtime/gl/draw_queue.h"

namespace qnb {

struct DrawColour {
    float r, g, b, a;
};

// (1, 1, 1, alpha level): the colour of sprite, text and plain polygon draws.
DrawColour level_colour();
// Colour R + G*256 + B*65536 with its per-primitive alpha (0 for the colour key, else the alpha
// level), each byte taken as n / 255 as glColor4ub gives it.
DrawColour primitive_colour(int32_t colour);
DrawColour byte_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// The filter of every sprite draw: linear with smoothing on, nearest with it off.
TextureFilter smoothing_filter();

// Run state of a textured draw of `texture` (0: untextured triangles).
RunState textured_run(uint32_t texture, TextureWrap wrap, TextureFilter filter);

// The two triangles of a quad's corners 0..3, as OpenGL splits the primitive the draw used to
// be: a quad (0 1 3, 1 2 3), a fan (0 1 2, 0 2 3) or a strip of four (0 1 2, 2 1 3).
enum class QuadSplit : uint8_t { kQuad, kFan, kStrip };

// Whether a coordinate can go to the driver: finite and within a range no screen comes near.
bool drawable_coordinate(float v);

// Queues one quad in one colour; a quad with a corner that is not drawable is left out.
void queue_quad(const RunState& state, const Quad& quad, QuadSplit split, const DrawColour& colour);
// Queues one untextured point or line (the pixel and line draws).
void queue_point(float x, float y, const DrawColour& colour);
void queue_line(float x1, float y1, float x2, float y2, const DrawColour& colour);

}  // namespace qnb
