// The cell-indexed planner and its heap.
#include "runtime/pathfind/cell_indexed_planner.h"

#include <algorithm>
#include <cstdlib>

namespace qnb {

void CellIndexedPlanner::size_structures() {
    const size_t cells = size_t(setup_.width) * size_t(setup_.height);
    nodes_.assign(cells, PlanNode{});
    state_.assign(cells, kUnseen);
    order_.assign(cells, 0);
    slot_.assign(cells, -1);
    heap_.assign(cells, 0);
    heap_size_ = 0;
}

void CellIndexedPlanner::sift_up(size_t at) {
    const int32_t cell = heap_[at];
    while (at > 0) {
        size_t parent = (at - 1) / 2;
        if (!before(cell, heap_[parent])) break;
        place(at, heap_[parent]);
        at = parent;
    }
    place(at, cell);
}

void CellIndexedPlanner::sift_down(size_t at) {
    const int32_t cell = heap_[at];
    for (;;) {
        size_t child = 2 * at + 1;
        if (child >= heap_size_) break;
        if (child + 1 < heap_size_ && before(heap_[child + 1], heap_[child])) ++child;
        if (!before(heap_[child], cell)) break;
        place(at, heap_[child]);
        at = child;
    }
    place(at, cell);
}

void CellIndexedPlanner::push(int32_t cell) {
    order_[size_t(cell)] = inserted_++;
    state_[size_t(cell)] = kOpen;
    place(heap_size_, cell);
    sift_up(heap_size_++);
}

int32_t CellIndexedPlanner::pop() {
    const int32_t top = heap_[0];
    slot_[size_t(top)] = -1;
    if (--heap_size_ > 0) {
        place(0, heap_[heap_size_]);
        sift_down(0);
    }
    return top;
}

void CellIndexedPlanner::remove(int32_t cell) {
    size_t at = size_t(slot_[size_t(cell)]);
    slot_[size_t(cell)] = -1;
    if (at == --heap_size_) return;
    const int32_t moved = heap_[heap_size_];
    place(at, moved);
    sift_down(at);
    sift_up(size_t(slot_[size_t(moved)]));
}

void CellIndexedPlanner::start() {
    Planner::start();
    std::fill(state_.begin(), state_.end(), kUnseen);
    heap_size_ = 0;
    inserted_ = 0;
    const int32_t cell = setup_.start_y * setup_.width + setup_.start_x;
    PlanNode& first = nodes_[size_t(cell)];
    first = PlanNode{};
    first.x = setup_.start_x;
    first.y = setup_.start_y;
    first.f = plan_key(0, setup_.weight, std::abs(setup_.goal_x - first.x) + std::abs(setup_.goal_y - first.y));
    push(cell);
}

bool CellIndexedPlanner::search() {
    const float weight = setup_.weight;
    const int32_t width = setup_.width, height = setup_.height;
    while (heap_size_ > 0) {
        const int32_t cell = pop();
        PlanNode& current = nodes_[size_t(cell)];
        state_[size_t(cell)] = kUnseen;  // taken: neither open nor closed while expanded
        note_expansion(current.x, current.y);
        if (current.x == setup_.goal_x && current.y == setup_.goal_y) {
            goal_ = &current;
            finished_ = true;
            return true;
        }
        for (const NeighbourStep& step : kNeighbourOrder) {
            if (step.diagonal && !setup_.diagonal_moves) continue;
            const int32_t nx = current.x + step.dx, ny = current.y + step.dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const float cost = cell_cost(nx, ny);
            if (cost == -1.0f) continue;
            const float factor = step.diagonal && setup_.diagonal_cost ? kDiagonalFactor : 1.0f;
            const float g2 = current.g + cost * factor;
            const float f2 = plan_key(g2, weight, std::abs(setup_.goal_x - nx) + std::abs(setup_.goal_y - ny));
            const int32_t next = ny * width + nx;
            PlanNode& node = nodes_[size_t(next)];
            switch (state_[size_t(next)]) {
                case kClosed:
                case kOpen:
                    if (node.g > g2) {
                        if (state_[size_t(next)] == kOpen) remove(next);
                        node.parent = &current;
                        node.g = g2;
                        node.f = f2;
                        push(next);
                    }
                    break;
                default:
                    node.parent = &current;
                    node.x = nx;
                    node.y = ny;
                    node.g = g2;
                    node.f = f2;
                    push(next);
                    break;
            }
        }
        state_[size_t(cell)] = kClosed;
    }
    finished_ = true;
    return false;
}

void CellIndexedPlanner::release() {
    heap_size_ = 0;
    Planner::release();
}

}  // namespace qnb
