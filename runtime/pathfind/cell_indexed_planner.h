// The fast planner: the same search and the same order of expansion as AStarPlanner, with
// the cell records in flat arrays indexed by cell and the open list as a binary heap of
// packed (f, insertion number) keys. A cell whose g improves is pushed again under a new
// insertion number; its older entry stays in the heap and is skipped when it comes up, so
// no entry is ever searched for or moved out of the middle of the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "runtime/pathfind/planner.h"

namespace qnb {

class CellIndexedPlanner : public Planner {
public:
    // order_limit bounds the 32-bit insertion numbers; when the count reaches it the open
    // entries are renumbered in their order. Only tests pass a smaller limit.
    explicit CellIndexedPlanner(uint32_t order_limit = std::numeric_limits<uint32_t>::max())
        : order_limit_(order_limit) {}

    void start() override;
    bool search() override;
    void release() override;
    std::vector<PathCell> path() const override;

protected:
    void size_structures() override;

private:
    // One open-list entry. key holds f's bits above the insertion number: f is never
    // negative, so the unsigned order of the key is the order of (f, insertion number).
    struct OpenEntry {
        uint64_t key;
        int32_t cell;
    };
    static uint64_t key_of(float f, uint32_t order);

    template <bool kDiagonal>
    bool search_with();
    void push(int32_t cell, float f);
    void renumber_open_entries();

    uint32_t order_limit_;
    size_t cells_ = 0;
    std::unique_ptr<float[]> g_;           // cost from the start; +infinity until reached
    std::unique_ptr<int32_t[]> parent_;    // cell reached from; valid once reached
    std::unique_ptr<uint32_t[]> order_;    // insertion number of the cell's live entry
    std::vector<OpenEntry> heap_;
    uint32_t inserted_ = 0;
    int32_t goal_cell_ = -1;
};

}  // namespace qnb
