// The draw queue's bookkeeping: fixed arrays, runs, and flushing when a draw does not fit.
#include "runtime/gl/draw_queue.h"

namespace qnb {

DrawQueue::DrawQueue(Sink sink)
    : sink_(sink),
      vertices_(new QueueVertex[kVertexCapacity]),
      indices_(new uint16_t[kIndexCapacity]),
      runs_(new QueueRun[kRunCapacity]) {}

QueueSpan DrawQueue::reserve(const RunState& state, int vertex_count, int index_count) {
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
    if (run_count_ == 0) return;
    // Emptied first: the sink may make calls that flush again.
    const int vertices = vertex_count_, indices = index_count_, runs = run_count_;
    vertex_count_ = index_count_ = run_count_ = 0;
    if (sink_ != nullptr) sink_(vertices_.get(), vertices, indices_.get(), indices, runs_.get(), runs);
}

bool DrawQueue::uses_texture(uint32_t texture) const {
    for (int i = 0; i < run_count_; ++i)
        if (runs_[i].state.texture == texture) return true;
    return false;
}

}  // namespace qnb
