// The cell-indexed planner and its heap.
#include "runtime/pathfind/cell_indexed_planner.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qnb {

namespace {

// The heap keeps the smallest key on top.
struct LaterEntry {
    template <class Entry>
    bool operator()(const Entry& a, const Entry& b) const { return a.key > b.key; }
};

}  // namespace

uint64_t CellIndexedPlanner::key_of(float f, uint32_t order) {
    // f = g + w * (h - g) with g, h >= 0 and w in 0..1 is never negative; adding 0 turns a
    // negative zero into the positive one so that equal keys have equal bits.
    const float positive = f + 0.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &positive, sizeof bits);  // std::bit_cast, which not every C++ library has yet
    return uint64_t(bits) << 32 | order;
}

void CellIndexedPlanner::size_structures() {
    cells_ = size_t(setup_.width) * size_t(setup_.height);
    g_.reset(new float[cells_]);  // filled by start()
    parent_.reset(new int32_t[cells_]);
    order_.reset(new uint32_t[cells_]);
    heap_.clear();
    heap_.reserve(cells_);
}

void CellIndexedPlanner::push(int32_t cell, float f) {
    if (inserted_ >= order_limit_) renumber_open_entries();
    const uint32_t order = inserted_++;
    order_[size_t(cell)] = order;
    heap_.push_back({key_of(f, order), cell});
    std::push_heap(heap_.begin(), heap_.end(), LaterEntry{});
}

// Drops the stale entries and gives the live ones the numbers 0, 1, ... in their present
// order, so that later insertions still count as later.
void CellIndexedPlanner::renumber_open_entries() {
    std::erase_if(heap_, [&](const OpenEntry& e) { return uint32_t(e.key) != order_[size_t(e.cell)]; });
    std::sort(heap_.begin(), heap_.end(), [](const OpenEntry& a, const OpenEntry& b) {
        return uint32_t(a.key) < uint32_t(b.key);
    });
    inserted_ = 0;
    for (OpenEntry& e : heap_) {
        order_[size_t(e.cell)] = inserted_;
        e.key = (e.key & ~uint64_t(0xFFFFFFFFu)) | inserted_++;
    }
    std::make_heap(heap_.begin(), heap_.end(), LaterEntry{});
}

void CellIndexedPlanner::start() {
    Planner::start();
    std::fill(g_.get(), g_.get() + cells_, std::numeric_limits<float>::infinity());
    heap_.clear();
    inserted_ = 0;
    goal_cell_ = -1;
    const int32_t cell = setup_.start_y * setup_.width + setup_.start_x;
    g_[size_t(cell)] = 0;
    parent_[size_t(cell)] = -1;
    push(cell, plan_key(0, setup_.weight,
                        std::abs(setup_.goal_x - setup_.start_x) + std::abs(setup_.goal_y - setup_.start_y)));
}

bool CellIndexedPlanner::search() {
    return setup_.diagonal_moves ? search_with<true>() : search_with<false>();
}

template <bool kDiagonal>
bool CellIndexedPlanner::search_with() {
    const float weight = setup_.weight;
    const int32_t width = setup_.width, height = setup_.height;
    const int32_t goal_x = setup_.goal_x, goal_y = setup_.goal_y;
    const int32_t goal = goal_y * width + goal_x;
    const float* cost = cost_.data();
    float* g = g_.get();
    int32_t* parent = parent_.get();
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), LaterEntry{});
        const OpenEntry top = heap_.back();
        heap_.pop_back();
        const int32_t cell = top.cell;
        if (uint32_t(top.key) != order_[size_t(cell)]) continue;  // superseded by a later entry
        const int32_t x = cell % width, y = cell / width;
        note_expansion(x, y);
        if (cell == goal) {
            goal_cell_ = cell;
            finished_ = true;
            return true;
        }
        // An open or closed cell is updated (and reopened) only when the new g is smaller; an
        // unseen cell has g = +infinity, so it is always taken.
        const float g_here = g[size_t(cell)];
        for (const NeighbourStep& step : kNeighbourOrder) {
            if (!kDiagonal && step.diagonal) continue;
            const int32_t nx = x + step.dx, ny = y + step.dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int32_t next = ny * width + nx;
            const float step_cost = cost[size_t(next)];
            if (step_cost == -1.0f) continue;
            const float factor = kDiagonal && step.diagonal && setup_.diagonal_cost ? kDiagonalFactor : 1.0f;
            const float g2 = g_here + step_cost * factor;
            if (!(g[size_t(next)] > g2)) continue;
            g[size_t(next)] = g2;
            parent[size_t(next)] = cell;
            push(next, plan_key(g2, weight, std::abs(goal_x - nx) + std::abs(goal_y - ny)));
        }
    }
    finished_ = true;
    return false;
}

std::vector<PathCell> CellIndexedPlanner::path() const {
    std::vector<PathCell> cells;
    const int32_t width = setup_.width;
    for (int32_t cell = goal_cell_; cell >= 0; cell = parent_[size_t(cell)])
        cells.push_back({cell % width, cell / width, g_[size_t(cell)]});
    std::reverse(cells.begin(), cells.end());
    return cells;
}

void CellIndexedPlanner::release() {
    heap_.clear();
    goal_cell_ = -1;
    Planner::release();
}

}  // namespace qnb
