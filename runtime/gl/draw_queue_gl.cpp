// The process's draw queue on OpenGL: one upload of the vertex and index arrays per flush into
// streamed buffers, then one draw call per run, all through the 2D shader program
// (draw_program.h). Textures are bound and their parameters set only where a run changes them.
//
// On a compatibility context a program may make OpenGL calls of its own after a flush: the
// flush leaves no program in use, no vertex attribute array enabled and no buffer bound there.
#include <cstddef>
#include <cstdint>

#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

namespace {

GLenum mode_of(QueuePrimitive primitive) {
    switch (primitive) {
        case QueuePrimitive::kLines: return GL_LINES;
        case QueuePrimitive::kPoints: return GL_POINTS;
        case QueuePrimitive::kTriangles: break;
    }
    return GL_TRIANGLES;
}

const void* at_offset(size_t offset) { return reinterpret_cast<const void*>(offset); }

void set_vertex_layout(const GlEntryPoints& gl) {
    constexpr GLsizei stride = sizeof(QueueVertex);
    gl.VertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, at_offset(offsetof(QueueVertex, x)));
    gl.VertexAttribPointer(kTexturePositionAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                           at_offset(offsetof(QueueVertex, s)));
    gl.VertexAttribPointer(kColourAttribute, 4, GL_FLOAT, GL_FALSE, stride, at_offset(offsetof(QueueVertex, r)));
    for (GLuint attribute : {kPositionAttribute, kTexturePositionAttribute, kColourAttribute})
        gl.EnableVertexAttribArray(attribute);
}

void draw_runs(const QueueVertex* vertices, int vertex_count, const uint16_t* indices, int index_count,
               const QueueRun* runs, int run_count) {
    const DrawObjects* objects = draw_objects();
    if (objects == nullptr) return;
    const DrawObjects& o = *objects;
    const GlEntryPoints& gl = gl_entry_points();
    const bool compatibility = current_context_kind() == GlContextKind::kCompatibility;
    gl.UseProgram(o.program);
    upload_draw_uniforms();
    if (o.vertex_array != 0) gl.BindVertexArray(o.vertex_array);
    gl.BindBuffer(GL_ARRAY_BUFFER, o.vertices);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertex_count) * GLsizeiptr(sizeof(QueueVertex)), vertices,
                  GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.indices);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index_count) * GLsizeiptr(sizeof(uint16_t)), indices,
                  GL_STREAM_DRAW);
    set_vertex_layout(gl);
    // The program samples unit 0, whichever unit code outside the queue left selected.
    gl.ActiveTexture(GL_TEXTURE0);
    // Unit 0 samples with each texture's own parameters unless a run asks otherwise (a sampler
    // object bound by code outside the queue would override them).
    GLuint sampler = 0;
    if (o.nearest_sampler != 0) gl.BindSampler(0, 0);
    uint32_t bound = 0;
    bool smooth = false;
    for (int i = 0; i < run_count; ++i) {
        const QueueRun& run = runs[i];
        const RunState& s = run.state;
        const uint32_t texture = s.texture != 0 ? s.texture : o.white_texture;
        // Bound afresh at the first run: code outside the queue binds textures too.
        if (texture != bound || i == 0) glBindTexture(GL_TEXTURE_2D, texture);
        bound = texture;
        const bool centres = s.texture != 0 && s.texel_centres && s.filter == TextureFilter::kLinear;
        // Without sampler objects (ES 2) the texture itself samples nearest for such a run: the
        // same texels, at a quarter of the reads.
        const TextureFilter filter = centres && o.nearest_sampler == 0 ? TextureFilter::kNearest : s.filter;
        if (s.texture != 0) apply_texture_parameters(s.texture, s.wrap, filter);
        const GLuint wanted = centres ? o.nearest_sampler : 0;
        if (wanted != sampler) {
            gl.BindSampler(0, wanted);
            sampler = wanted;
        }
        if (s.smooth_shading != smooth) {
            gl_enable_cached(GL_DITHER, s.smooth_shading);
            smooth = s.smooth_shading;
        }
        if (run.index_count == 0) continue;  // hidden under a later opaque draw
        glDrawElements(mode_of(s.primitive), GLsizei(run.index_count), GL_UNSIGNED_SHORT,
                       at_offset(size_t(run.first_index) * sizeof(uint16_t)));
    }
    if (smooth) gl_enable_cached(GL_DITHER, false);
    if (sampler != 0) gl.BindSampler(0, 0);
    if (compatibility) {
        // What a program's own fixed-function calls would trip over goes.
        for (GLuint attribute : {kPositionAttribute, kTexturePositionAttribute, kColourAttribute})
            gl.DisableVertexAttribArray(attribute);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl.UseProgram(0);
    }
}

}  // namespace

DrawQueue& draw_queue() {
    static DrawQueue queue(draw_runs);
    return queue;
}

void flush() { draw_queue().flush(); }

void release_queued_texture(uint32_t texture) {
    if (texture == 0) return;
    if (draw_queue().uses_texture(texture)) flush();
    forget_texture_parameters(texture);
}

void delete_texture(uint32_t& texture) {
    if (texture == 0) return;
    release_queued_texture(texture);
    glDeleteTextures(1, &texture);
    texture = 0;
}

}  // namespace qnb
