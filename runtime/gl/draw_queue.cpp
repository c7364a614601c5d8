// The draw queue's bookkeeping: fixed arrays, runs, and flushing when a draw does not fit.
#include "runtime/gl/draw_queue.h"

#include <algorithm>
#include <limits>

namespace qnb {

DrawQueue::DrawQueue(Sink sink)
    : sink_(sink),
      vertices_(new QueueVertex[kVertexCapacity]),
      indices_(new uint16_t[kIndexCapacity]),
      runs_(new QueueRun[kRunCapacity]) {
    forget_bounds();
}

void DrawQueue::forget_bounds() {
    min_x_ = min_y_ = std::numeric_limits<float>::infinity();
    max_x_ = max_y_ = -std::numeric_limits<float>::infinity();
}

void DrawQueue::run_step_before_draw() {
    // Cleared first: the step may queue and flush draws of its own.
    void (*step)() = before_next_draw_;
    before_next_draw_ = nullptr;
    step();
}

QueueSpan DrawQueue::reserve(const RunState& state, int vertex_count, int index_count) {
    if (before_next_draw_ != nullptr) run_step_before_draw();
    if (vertex_count <= 0 || index_count < 0 || vertex_count > kVertexCapacity || index_count > kIndexCapacity)
        return {};
    if (vertex_count_ + vertex_count > kVertexCapacity || index_count_ + index_count > kIndexCapacity) flush();
    QueueRun* run = run_count_ > 0 ? &runs_[run_count_ - 1] : nullptr;
    if (run == nullptr || !(run->state == state)) {
        if (run_count_ == kRunCapacity) flush();
        run = &runs_[run_count_++];
        *run = {state, uint32_t(index_count_), 0};
    }
    QueueSpan span;
    span.vertices = &vertices_[vertex_count_];
    span.indices = &indices_[index_count_];
    span.base = uint16_t(vertex_count_);
    vertex_count_ += vertex_count;
    index_count_ += index_count;
    run->index_count += uint32_t(index_count);
    return span;
}

void DrawQueue::flush() {
    if (before_next_draw_ != nullptr) run_step_before_draw();
    if (run_count_ == 0) return;
    // Emptied first: the sink may make calls that flush again.
    const int vertices = vertex_count_, indices = index_count_, runs = run_count_;
    vertex_count_ = index_count_ = run_count_ = bounded_ = 0;
    forget_bounds();
    if (sink_ != nullptr) sink_(vertices_.get(), vertices, indices_.get(), indices, runs_.get(), runs);
}

bool DrawQueue::uses_texture(uint32_t texture) const {
    for (int i = 0; i < run_count_; ++i)
        if (runs_[i].state.texture == texture) return true;
    return false;
}

bool DrawQueue::hide_under(float x0, float y0, float x1, float y1) {
    if (run_count_ == 0) return false;
    // Fold in the vertices queued since the last look, so each vertex is looked at once.
    for (; bounded_ < vertex_count_; ++bounded_) {
        const QueueVertex& v = vertices_[bounded_];
        min_x_ = std::min(min_x_, v.x);
        max_x_ = std::max(max_x_, v.x);
        min_y_ = std::min(min_y_, v.y);
        max_y_ = std::max(max_y_, v.y);
    }
    if (!(min_x_ >= x0 && max_x_ <= x1 && min_y_ >= y0 && max_y_ <= y1)) return false;
    // Later draws start after the hidden indices, in these runs or new ones.
    for (int i = 0; i < run_count_; ++i) runs_[i] = {runs_[i].state, uint32_t(index_count_), 0};
    forget_bounds();
    return true;
}

}  // namespace qnb
