// Quads, points and lines into the draw queue.
#include "runtime/gfx2d/queued_draws.h"

#include <cmath>

#include "runtime/gfx2d/render_state.h"

namespace qnb {

namespace {

// Past this no pixel grid is left in a float, and every integer draw's corners stay below it.
constexpr float kCoordinateLimit = 1.0e10f;

// Rows are indexed by QuadSplit in declaration order (quad, fan, strip), and each gives two
// triangles over corners 0..3.
constexpr uint16_t kSplits[3][6] = {{0, 1, 3, 1, 2, 3}, {0, 1, 2, 0, 2, 3}, {0, 1, 2, 2, 1, 3}};

QueueVertex vertex(float x, float y, float s, float t, const DrawColour& c) {
    return {x, y, s, t, c.r, c.g, c.b, c.a};
}

}  // namespace

DrawColour level_colour() { return {1.0f, 1.0f, 1.0f, render_state().alpha_level}; }

// Each byte is divided by 255, so 128 becomes about 0.502 and 255 becomes exactly 1.
DrawColour byte_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

// Red is the low byte and blue bits 16..23. For example, 0x8000FF gives r 1, g 0 and b about
// 0.502, with alpha 0 when it is the colour key.
DrawColour primitive_colour(int32_t colour) {
    const RenderState& rs = render_state();
    return byte_colour(uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF),
                       primitive_alpha(colour, rs.colour_key, rs.alpha_level));
}

TextureFilter smoothing_filter() {
    return render_state().smoothing ? TextureFilter::kLinear : TextureFilter::kNearest;
}

// Other fields keep RunState's defaults (triangles).
RunState textured_run(uint32_t texture, TextureWrap wrap, TextureFilter filter) {
    RunState state;
    state.texture = texture;
    state.wrap = wrap;
    state.filter = filter;
    return state;
}

// Any comparison with NaN is false, and fabs of an infinity exceeds the limit.
bool drawable_coordinate(float v) { return std::fabs(v) <= kCoordinateLimit; }  // false for NaN

// Positions must stay within the limit, but texture coordinates only need to be finite, since
// wrapped sprites may use large values.
void queue_quad(const RunState& state, const Quad& quad, QuadSplit split, const DrawColour& colour) {
    for (const QuadVertex& v : quad.v)
        if (!drawable_coordinate(v.x) || !drawable_coordinate(v.y) || !std::isfinite(v.s) || !std::isfinite(v.t))
            return;
    const QueueSpan span = draw_queue().reserve(state, 4, 6);
    // When the queue cannot give room, the quad is dropped without an error.
    if (!span) return;
    for (int i = 0; i < 4; ++i) {
        const QuadVertex& v = quad.v[i];
        span.vertices[i] = vertex(v.x, v.y, v.s, v.t, colour);
    }
    const uint16_t* order = kSplits[int(split)];
    // Indices are offsets from the span's first vertex in the queue's shared vertex array.
    for (int i = 0; i < 6; ++i) span.indices[i] = uint16_t(span.base + order[i]);
}

void queue_point(float x, float y, const DrawColour& colour) {
    if (!drawable_coordinate(x) || !drawable_coordinate(y)) return;
    RunState state;
    state.primitive = QueuePrimitive::kPoints;
    const QueueSpan span = draw_queue().reserve(state, 1, 1);
    if (!span) return;
    span.vertices[0] = vertex(x, y, 0.0f, 0.0f, colour);
    span.indices[0] = span.base;
}

void queue_line(float x1, float y1, float x2, float y2, const DrawColour& colour) {
    if (!drawable_coordinate(x1) || !drawable_coordinate(y1) || !drawable_coordinate(x2) || !drawable_coordinate(y2))
        return;
    RunState state;
    state.primitive = QueuePrimitive::kLines;
    const QueueSpan span = draw_queue().reserve(state, 2, 2);
    if (!span) return;
    span.vertices[0] = vertex(x1, y1, 0.0f, 0.0f, colour);
    span.vertices[1] = vertex(x2, y2, 0.0f, 0.0f, colour);
    span.indices[0] = span.base;
    span.indices[1] = uint16_t(span.base + 1);
}

}  // namespace qnb
