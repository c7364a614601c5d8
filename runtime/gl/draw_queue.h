// The draw queue between the 2D commands and OpenGL. Draws are appended as vertices and
// indices; consecutive draws that share a run state (texture, its wrap and filter, primitive,
// shading) form one run, and a flush sends all runs in order from one vertex buffer, one draw
// call per run. Blending, alpha test, viewport, projection and target are not part of a run:
// whatever changes them flushes first, so every queued draw meets the state it was made under.
//
// The queue has a fixed capacity and flushes itself when a draw does not fit, so no input can
// make it grow. The class holds the bookkeeping only; the process's queue (draw_queue()) hands
// its runs to OpenGL (draw_queue_gl.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/gl/texture_parameters.h"

namespace qnb {

// One vertex as OpenGL reads it: position at 0, texture position at 8, colour at 16. Colours
// are floats so that a level such as 0.5 reaches the driver exactly as glColor4f would give it.
struct QueueVertex {
    float x, y;
    float s, t;
    float r, g, b, a;
};
static_assert(sizeof(QueueVertex) == 32, "the queue's arrays use a stride of 32 bytes");

enum class QueuePrimitive : uint8_t { kTriangles, kLines, kPoints };

// What consecutive draws must share to be drawn by one call.
struct RunState {
    uint32_t texture = 0;  // 0: untextured
    QueuePrimitive primitive = QueuePrimitive::kTriangles;
    TextureWrap wrap = TextureWrap::kRepeat;
    TextureFilter filter = TextureFilter::kAsItIs;
    bool smooth_shading = false;  // vertex colours blended across the primitive (and dithered)
    // Every pixel samples a texel at its centre (a picture drawn at its own size at whole
    // pixels), where linear filtering gives exactly the nearest texel: sampled nearest, which
    // costs a software rasteriser a quarter of the reads. The texture keeps its own filter.
    bool texel_centres = false;
    bool operator==(const RunState&) const = default;
};

struct QueueRun {
    RunState state;
    uint32_t first_index;
    uint32_t index_count;
};

// Room reserved for one draw: the caller writes `vertices` and then `indices`, each index being
// `base` plus the vertex's place among the reserved ones.
struct QueueSpan {
    QueueVertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    uint16_t base = 0;
    explicit operator bool() const { return vertices != nullptr; }
};

class DrawQueue {
public:
    // 16-bit indices: one flush addresses at most 65,536 vertices.
    static constexpr int kVertexCapacity = 16384;
    static constexpr int kIndexCapacity = kVertexCapacity * 3 / 2;
    static constexpr int kRunCapacity = 512;

    // Hands the queued runs over (in order) when the queue flushes.
    using Sink = void (*)(const QueueVertex* vertices, int vertex_count, const uint16_t* indices,
                          int index_count, const QueueRun* runs, int run_count);

    explicit DrawQueue(Sink sink);

    // Room for a draw of `vertex_count` vertices and `index_count` indices under `state`,
    // flushing first when it does not fit. An empty span for a draw larger than the whole
    // queue (the caller splits it) or one with no vertices.
    QueueSpan reserve(const RunState& state, int vertex_count, int index_count);
    // Hands every queued run to the sink and empties the queue.
    void flush();

    bool empty() const { return run_count_ == 0; }
    // Runs `step` once, just before the next draw is queued or the queue next flushes, so that
    // what it draws comes first (see prepare_back_buffer_on_first_draw).
    void run_before_next_draw(void (*step)()) { before_next_draw_ = step; }
    // Takes back the step not run yet (nullptr when none), for calls that flush without drawing.
    void (*take_step_before_next_draw())() {
        void (*step)() = before_next_draw_;
        before_next_draw_ = nullptr;
        return step;
    }
    // Whether a queued run draws with this texture.
    bool uses_texture(uint32_t texture) const;

    // An opaque draw about to be queued overwrites every pixel of [x0, x1) x [y0, y1) (blending,
    // depth and stencil tests off, nothing it draws dropped by the alpha test). When everything
    // queued lies inside, none of it can be seen any more: the runs stay, so their textures'
    // settings still take effect, but draw nothing. True when they were hidden.
    bool hide_under(float x0, float y0, float x1, float y1);

private:
    void run_step_before_draw();
    Sink sink_;
    void (*before_next_draw_)() = nullptr;
    std::unique_ptr<QueueVertex[]> vertices_;
    std::unique_ptr<uint16_t[]> indices_;
    std::unique_ptr<QueueRun[]> runs_;
    int vertex_count_ = 0;
    int index_count_ = 0;
    int run_count_ = 0;
    // Bounds of the vertices still to be drawn, folded in up to vertex `bounded_`.
    void forget_bounds();
    int bounded_ = 0;
    float min_x_, min_y_, max_x_, max_y_;
};

// The process's queue, flushing into the current OpenGL context.
DrawQueue& draw_queue();

// Draws everything the 2D commands have queued. The commands and the runtime flush by
// themselves wherever it matters (state changes, reading pixels, switching screens, presenting a
// frame); a program that makes OpenGL calls of its own calls flush() before them, so that its
// calls come after the 2D draws it made first. On a compatibility context a flush leaves no
// shader program in use, no vertex attribute array enabled and no buffer bound, so the
// program's own fixed-function calls work as they would without the runtime.
void flush();

// Before a texture is deleted or given new pixels: flushes when a queued draw uses it, and
// forgets its recorded parameters.
void release_queued_texture(uint32_t texture);
// Deletes a texture once the queued draws that use it are out, and sets its name to 0.
void delete_texture(uint32_t& texture);

}  // namespace qnb
