// The process's draw queue on OpenGL: one upload of the vertex and index arrays per flush (a
// streamed buffer where the driver has them, client arrays otherwise), then one draw call per
// run. Textures are bound and their parameters set only where a run changes them.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/gl_state.h"

namespace qnb {

namespace {

float g_resting[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// The streamed buffers belong to one OpenGL context: a new context (or none yet) makes new
// ones, and the textures' recorded parameters are forgotten with the old context.
struct StreamBuffers {
    void* context = nullptr;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint nearest_sampler = 0;  // for runs that sample texel centres, 0 where samplers are missing
};
StreamBuffers g_buffers;

// True when the streamed buffers can be used in the current context.
bool stream_buffers_ready() {
    void* context = SDL_GL_GetCurrentContext();
    const GlEntryPoints& gl = gl_entry_points();
    const bool available = gl.GenBuffersARB != nullptr && gl.BindBufferARB != nullptr && gl.BufferDataARB != nullptr;
    if (context != g_buffers.context) {
        forget_all_texture_parameters();
        g_buffers = StreamBuffers{};
        g_buffers.context = context;
        if (available) {
            GLuint names[2] = {0, 0};
            gl.GenBuffersARB(2, names);
            g_buffers.vertices = names[0];
            g_buffers.indices = names[1];
        }
        if (gl.GenSamplers != nullptr && gl.BindSampler != nullptr && gl.SamplerParameteri != nullptr) {
            GLuint sampler = 0;
            gl.GenSamplers(1, &sampler);
            if (sampler != 0) {
                gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            }
            g_buffers.nearest_sampler = sampler;
        }
    }
    return available && g_buffers.vertices != 0 && g_buffers.indices != 0;
}

GLenum mode_of(QueuePrimitive primitive) {
    switch (primitive) {
        case QueuePrimitive::kLines: return GL_LINES;
        case QueuePrimitive::kPoints: return GL_POINTS;
        case QueuePrimitive::kTriangles: break;
    }
    return GL_TRIANGLES;
}

void draw_runs(const QueueVertex* vertices, int vertex_count, const uint16_t* indices, int index_count,
               const QueueRun* runs, int run_count) {
    const GlEntryPoints& gl = gl_entry_points();
    // Array addresses are offsets into the bound buffers when streaming, else client memory.
    uintptr_t vertex_base = reinterpret_cast<uintptr_t>(vertices);
    uintptr_t index_base = reinterpret_cast<uintptr_t>(indices);
    const bool buffered = stream_buffers_ready();
    if (buffered) {
        gl.BindBufferARB(GL_ARRAY_BUFFER_ARB, g_buffers.vertices);
        gl.BufferDataARB(GL_ARRAY_BUFFER_ARB, GLsizeiptrARB(vertex_count) * GLsizeiptrARB(sizeof(QueueVertex)),
                         vertices, GL_STREAM_DRAW_ARB);
        gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, g_buffers.indices);
        gl.BufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB, GLsizeiptrARB(index_count) * GLsizeiptrARB(sizeof(uint16_t)),
                         indices, GL_STREAM_DRAW_ARB);
        vertex_base = 0;
        index_base = 0;
    }
    // Texture coordinates go to unit 0, whichever unit code outside the queue left selected.
    if (gl.ClientActiveTextureARB != nullptr) gl.ClientActiveTextureARB(GL_TEXTURE0_ARB);
    auto at = [](uintptr_t base, size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexPointer(2, GL_FLOAT, sizeof(QueueVertex), at(vertex_base, offsetof(QueueVertex, x)));
    glTexCoordPointer(2, GL_FLOAT, sizeof(QueueVertex), at(vertex_base, offsetof(QueueVertex, s)));
    glColorPointer(4, GL_FLOAT, sizeof(QueueVertex), at(vertex_base, offsetof(QueueVertex, r)));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // A 3D draw may have left texturing on in unit 1, which would tint every 2D draw.
    if (gl.ActiveTextureARB != nullptr) {
        gl.ActiveTextureARB(GL_TEXTURE1_ARB);
        glDisable(GL_TEXTURE_2D);
        gl.ActiveTextureARB(GL_TEXTURE0_ARB);
    }
    uint32_t bound = 0;
    bool smooth = false;
    // Unit 0 samples with each texture's own parameters unless a run asks otherwise (a sampler
    // object bound by code outside the queue would override them).
    GLuint sampler = 0;
    if (gl.BindSampler != nullptr) gl.BindSampler(0, 0);
    for (int i = 0; i < run_count; ++i) {
        const QueueRun& run = runs[i];
        const RunState& s = run.state;
        if (s.texture != 0) {
            gl_enable_cached(GL_TEXTURE_2D, true);
            // Bound afresh at the first run: code outside the queue binds textures too.
            if (s.texture != bound || i == 0) glBindTexture(GL_TEXTURE_2D, s.texture);
            bound = s.texture;
            apply_texture_parameters(s.texture, s.wrap, s.filter);
            const GLuint wanted = s.texel_centres && s.filter == TextureFilter::kLinear ? g_buffers.nearest_sampler : 0;
            if (wanted != sampler) {
                gl.BindSampler(0, wanted);
                sampler = wanted;
            }
        } else {
            gl_enable_cached(GL_TEXTURE_2D, false);
        }
        if (s.smooth_shading != smooth) {
            glShadeModel(s.smooth_shading ? GL_SMOOTH : GL_FLAT);
            gl_enable_cached(GL_DITHER, s.smooth_shading);
            smooth = s.smooth_shading;
        }
        if (run.index_count == 0) continue;  // hidden under a later opaque draw
        glDrawElements(mode_of(s.primitive), GLsizei(run.index_count), GL_UNSIGNED_SHORT,
                       at(index_base, size_t(run.first_index) * sizeof(uint16_t)));
    }
    // Leave OpenGL as the 2D layer keeps it between draws: flat shading, no texturing, no
    // arrays or buffers bound, the current colour (1, 1, 1, alpha level).
    if (smooth) {
        glShadeModel(GL_FLAT);
        gl_enable_cached(GL_DITHER, false);
    }
    if (sampler != 0) gl.BindSampler(0, 0);
    gl_enable_cached(GL_TEXTURE_2D, false);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (buffered) {
        gl.BindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    }
    glColor4f(g_resting[0], g_resting[1], g_resting[2], g_resting[3]);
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

void set_resting_colour(float r, float g, float b, float a) {
    g_resting[0] = r;
    g_resting[1] = g;
    g_resting[2] = b;
    g_resting[3] = a;
}

}  // namespace qnb
