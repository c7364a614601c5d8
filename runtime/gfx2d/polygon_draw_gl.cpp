// Polygons on OpenGL: the builder's array goes to the driver as one client vertex array.
#include <GL/gl.h>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/polygon_builder.h"
#include "runtime/gfx2d/polygon_draw.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

void begin_polygon(int32_t id, int32_t mode) {
    bind_sprite(id);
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
    const auto& vertices = builder.vertices();
    GLenum primitive;
    switch (builder.mode()) {
        case kPolygonFan: primitive = GL_TRIANGLE_FAN; break;
        case kPolygonTriangles: primitive = GL_TRIANGLES; break;
        case kPolygonStrip: primitive = GL_TRIANGLE_STRIP; break;
        default: return;
    }
    if (vertices.empty()) return;
    const char* base = reinterpret_cast<const char*>(vertices.data());
    glVertexPointer(2, GL_FLOAT, sizeof(PolygonVertex), base);
    glEnableClientState(GL_VERTEX_ARRAY);
    if (builder.textured()) {
        glTexCoordPointer(2, GL_FLOAT, sizeof(PolygonVertex), base + 8);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    if (builder.vertex_colours() || render_state().alpha_level != 1.0f) {
        builder.set_vertex_colours();
        gl_enable_cached(GL_DITHER, true);
        glShadeModel(GL_SMOOTH);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(PolygonVertex), base + 16);
        glEnableClientState(GL_COLOR_ARRAY);
    }
    if (builder.textured()) apply_texture_filters();
    glDrawArrays(primitive, 0, GLsizei(vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (builder.vertex_colours()) {
        restore_draw_colour();
        glDisableClientState(GL_COLOR_ARRAY);
        glShadeModel(GL_FLAT);
        gl_enable_cached(GL_DITHER, false);
    }
}

}  // namespace qnb
