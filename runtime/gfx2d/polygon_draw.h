// Textured and coloured polygons: begin, add vertices (optionally in several strips), end.
#pragma once

#include <cstdint>

namespace qnb {

// Starts a polygon with sprite id (-1 = untextured); mode 0 fan, 1 triangles, 2 strip.
void begin_polygon(int32_t id, int32_t mode);
// Adds a vertex at (x, y); (tx, ty) is a sprite pixel, ty counted from the image's top.
// Colour 0xFFFFFF is plain; the colour key is fully transparent.
void polygon_vertex(double x, double y, double tx, double ty, int32_t colour);
// Starts a new strip, joined to the last by degenerate triangles.
void polygon_new_strip();
// Draws the polygon; an unknown mode draws nothing.
void end_polygon();
// The present step's reset of the builder's stored parameter.
void reset_polygon_parameter();

}  // namespace qnb
