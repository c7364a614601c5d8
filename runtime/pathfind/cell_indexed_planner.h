// The fast planner: the same search and the same order of expansion as AStarPlanner, with
// nodes indexed by cell and the open list as an indexed binary heap keyed by (f, insertion
// number). Taking, finding, removing and re-inserting cost O(1) or O(log n) instead of a scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/pathfind/planner.h"

namespace qnb {

class CellIndexedPlanner : public Planner {
public:
    void start() override;
    bool search() override;
    void release() override;

protected:
    void size_structures() override;

private:
    enum : uint8_t { kUnseen = 0, kOpen = 1, kClosed = 2 };

    // The sorted list takes the smallest f first and, among equal keys, the earliest
    // inserted: exactly the order of (f, insertion number).
    bool before(int32_t a, int32_t b) const {
        const float fa = nodes_[size_t(a)].f, fb = nodes_[size_t(b)].f;
        return fa < fb || (fa == fb && order_[size_t(a)] < order_[size_t(b)]);
    }
    void push(int32_t cell);
    int32_t pop();
    void remove(int32_t cell);
    void sift_up(size_t at);
    void sift_down(size_t at);
    void place(size_t at, int32_t cell) {
        heap_[at] = cell;
        slot_[size_t(cell)] = int32_t(at);
    }

    std::vector<PlanNode> nodes_;  // one node per cell
    std::vector<uint8_t> state_;
    std::vector<uint64_t> order_;  // insertion number of the cell's current open entry
    std::vector<int32_t> slot_;    // heap position of an open cell
    std::vector<int32_t> heap_;
    size_t heap_size_ = 0;
    uint64_t inserted_ = 0;
};

}  // namespace qnb
