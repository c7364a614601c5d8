// Polygons through the draw queue: the builder's fan, triangles or strip become triangles, in
// the order OpenGL takes them from that primitive. A triangle with a corner that cannot be drawn
// (not finite, or beyond any screen) is left out; the rest of the polygon draws.
#include "runtime/gfx2d/polygon_builder.h"
#include "runtime/gfx2d/polygon_draw.h"
#include "runtime/gfx2d/queued_draws.h"
#include "runtime/gfx2d/render_state.h"

namespace qnb {

namespace {

int32_t g_polygon_sprite = -1;  // sprite of the polygon being built, -1 = untextured

bool drawable(const PolygonVertex& v) {
    return drawable_coordinate(v.x) && drawable_coordinate(v.y) && drawable_coordinate(v.u) &&
           drawable_coordinate(v.v);
}

void queue_triangle(const RunState& state, const std::vector<PolygonVertex>& vertices, size_t a, size_t b,
                    size_t c, bool vertex_colours, const DrawColour& plain) {
    const PolygonVertex* corners[3] = {&vertices[a], &vertices[b], &vertices[c]};
    for (const PolygonVertex* v : corners)
        if (!drawable(*v)) return;
    const QueueSpan span = draw_queue().reserve(state, 3, 3);
    if (!span) return;
    for (int i = 0; i < 3; ++i) {
        const PolygonVertex& v = *corners[i];
        const DrawColour colour = vertex_colours ? byte_colour(v.red, v.green, v.blue, v.alpha) : plain;
        span.vertices[i] = {v.x, v.y, v.u, v.v, colour.r, colour.g, colour.b, colour.a};
        span.indices[i] = uint16_t(span.base + i);
    }
}

}  // namespace

void begin_polygon(int32_t id, int32_t mode) {
    g_polygon_sprite = id;
    render_state().current_sprite = id < 0 ? -1 : id;
    polygon_builder().begin(id >= 0 ? &sprite(id) : nullptr, mode);
}

void polygon_vertex(double x, double y, double tx, double ty, int32_t colour) {
    const RenderState& rs = render_state();
    polygon_builder().vertex(x, y, tx, ty, colour, rs.colour_key, rs.alpha_level);
}

void polygon_new_strip() { polygon_builder().new_strip(); }

void reset_polygon_parameter() { polygon_builder().reset_parameter(); }

void end_polygon() {
    PolygonBuilder& builder = polygon_builder();
    const std::vector<PolygonVertex>& vertices = builder.vertices();
    const int32_t mode = builder.mode();
    if (mode != kPolygonFan && mode != kPolygonTriangles && mode != kPolygonStrip) return;
    if (vertices.empty()) return;
    // A level below 1 needs the vertices' own alpha, so it takes the vertex colours too.
    if (render_state().alpha_level != 1.0f) builder.set_vertex_colours();
    const bool vertex_colours = builder.vertex_colours();
    RunState state;
    if (builder.textured())
        state = textured_run(sprite(g_polygon_sprite).texture, TextureWrap::kRepeat, smoothing_filter());
    state.smooth_shading = vertex_colours;
    const DrawColour plain = level_colour();
    const size_t n = vertices.size();
    switch (mode) {
        case kPolygonFan:
            for (size_t i = 1; i + 1 < n; ++i) queue_triangle(state, vertices, 0, i, i + 1, vertex_colours, plain);
            break;
        case kPolygonTriangles:
            for (size_t i = 0; i + 2 < n; i += 3) queue_triangle(state, vertices, i, i + 1, i + 2, vertex_colours, plain);
            break;
        default:  // strip: every second triangle with its first two corners exchanged
            for (size_t i = 0; i + 2 < n; ++i) {
                const size_t odd = i & 1;
                queue_triangle(state, vertices, i + odd, i + 1 - odd, i + 2, vertex_colours, plain);
            }
            break;
    }
}

}  // namespace qnb
