// Planner set-up and the straightforward search with its node pool, closed set and open list.
#include "runtime/pathfind/planner.h"

#include <algorithm>
#include <cstdlib>

namespace qnb {

// The first five checks return before any member changes. An all-blocked map fails later, after
// setup_ and cost_ have already been overwritten.
bool Planner::setup(const PlannerSetup& setup) {
    const int32_t w = setup.width, h = setup.height;
    if (w <= 0 || h <= 0 || setup.source == nullptr) return false;
    if (setup.start_x < 0 || setup.start_x >= w || setup.goal_x < 0 || setup.goal_x >= w) return false;
    if (setup.start_y < 0 || setup.start_y >= h || setup.goal_y < 0 || setup.goal_y >= h) return false;
    if (setup.start_x == setup.goal_x && setup.start_y == setup.goal_y) return false;

    setup_ = setup;
    // The cell count is formed in size_t, so width times height is not computed in 32-bit
    // arithmetic before the map is sized.
    const size_t cells = size_t(w) * size_t(h);
    cost_.assign(cells, -1.0f);
    // largest starts at 0, so only positive values can raise it. NaN compares false and never
    // does. A map of only zero, negative or NaN cells keeps largest at 0 and fails the check
    // below.
    double largest = 0;
    for (size_t i = 0; i < cells; ++i)
        if (setup.source[i] > largest) largest = setup.source[i];
    if (!(largest > 0)) return false;
    // Worked example with largest 8: a cell of 4 becomes 4/8+1 = 1.5, a cell of 8 becomes 2, and
    // 0, a negative value or NaN becomes -1. Open cells therefore cost between 1 and 2.
    for (size_t i = 0; i < cells; ++i) {
        double v = setup.source[i];
        // v == largest gives exactly 2 for a finite largest too; it keeps an infinite one
        // from making inf / inf a NaN cost.
        cost_[i] = v > 0 ? (v == largest ? 2.0f : float(v / largest + 1)) : -1.0f;
    }
    if (!(setup_.weight >= 0)) setup_.weight = 0;  // NaN too
    if (setup_.weight > 1) setup_.weight = 1;
    // Zero or negative sizes default to one per cell. The search looks a cell up in the closed set
    // and the open list before taking a fresh node.
    if (setup_.node_pool_size <= 0) setup_.node_pool_size = int32_t(cells);
    if (setup_.open_capacity <= 0) setup_.open_capacity = int32_t(cells);
    // Called only after setup_ holds the clamped weight and sizes, because the derived planner
    // sizes its structures from them.
    size_structures();
    return true;
}

void Planner::start() {
    finished_ = false;
    goal_ = nullptr;
}

void Planner::release() {
    goal_ = nullptr;
    finished_ = true;
}

// Follows parent links from the goal back to the start, then reverses them. Start and release both
// clear goal_, so the path must be read before either.
std::vector<PathCell> Planner::path() const {
    std::vector<PathCell> cells;
    for (const PlanNode* node = goal_; node; node = node->parent) cells.push_back({node->x, node->y, node->g});
    std::reverse(cells.begin(), cells.end());
    return cells;
}

// assign replaces every node, so pointers taken from the pool before a reset can be invalidated.
void NodeFactory::reset(size_t count) {
    nodes_.assign(count, PlanNode{});
    next_ = 0;
}

// Each slot is cleared when handed out, so after give_back_all a reused node carries no parent, g
// or f from the previous search.
PlanNode* NodeFactory::take() {
    if (next_ >= nodes_.size()) return nullptr;
    PlanNode* node = &nodes_[next_++];
    *node = PlanNode{};
    return node;
}

// The parameter is clamped to 1..20, giving 2 to 1,048,576 buckets. A power of two lets bucket_of
// mask instead of divide: parameter 8 gives 256 buckets and mask 255.
void NodeHashTable::reset(int32_t parameter) {
    if (parameter < 1) parameter = 1;
    if (parameter > 20) parameter = 20;
    buckets_.assign(size_t(1) << parameter, {});
}

size_t NodeHashTable::bucket_of(int32_t x, int32_t y) const {
    // The coordinates are cast to uint32_t, so products wrap instead of overflowing. The
    // multiplications bind before the XOR.
    uint32_t hash = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    return hash & (buckets_.size() - 1);
}

PlanNode* NodeHashTable::find(int32_t x, int32_t y) const {
    for (PlanNode* node : buckets_[bucket_of(x, y)])
        if (node->x == x && node->y == y) return node;
    return nullptr;
}

void NodeHashTable::insert(PlanNode* node) { buckets_[bucket_of(node->x, node->y)].push_back(node); }

// Matches by pointer, not by cell, and does nothing when the node is absent. erase keeps the order
// of the rest of the bucket.
void NodeHashTable::remove(PlanNode* node) {
    auto& bucket = buckets_[bucket_of(node->x, node->y)];
    for (size_t i = 0; i < bucket.size(); ++i) {
        if (bucket[i] == node) {
            bucket.erase(bucket.begin() + long(i));
            return;
        }
    }
}

void NodeHashTable::clear() {
    for (auto& bucket : buckets_) bucket.clear();
}

void FixedDeque::reset(size_t capacity) {
    // A capacity of 0 becomes 1, so the modulo in at() never divides by zero.
    ring_.assign(capacity == 0 ? 1 : capacity, nullptr);
    head_ = count_ = 0;
}

PlanNode* FixedDeque::pop_back() {
    if (count_ == 0) return nullptr;
    return at(--count_);
}

bool FixedDeque::insert_sorted(PlanNode* node) {
    // A full list stores nothing and returns false.
    if (count_ >= ring_.size()) return false;
    size_t lo = 0, hi = count_;
    while (lo < hi) {  // first index whose f <= node->f
        size_t mid = (lo + hi) / 2;
        // Worked example: with f values 9,7,5,5,3 from front to back, inserting a 5 finds index 2.
        // The new node lands in front of both older 5s, so the older ones pop first.
        if (at(mid)->f <= node->f) hi = mid;
        else lo = mid + 1;
    }
    // Shift the smaller half of the ring to make room.
    if (lo < count_ - lo) {
        // Stepping head_ back one slot opens room at the front. Entries 0..lo-1 then move one slot
        // forward, leaving logical index lo free.
        head_ = (head_ + ring_.size() - 1) % ring_.size();
        for (size_t i = 0; i < lo; ++i) at(i) = at(i + 1);
    } else {
        // Shifts from the end so no entry is overwritten before it moves. at(count_) is in range
        // because count_ was checked against the ring size.
        for (size_t i = count_; i > lo; --i) at(i) = at(i - 1);
    }
    at(lo) = node;
    ++count_;
    return true;
}

// Linear in the list's length. The returned logical index is only valid until the next insert or
// removal.
int64_t FixedDeque::find_from_back(int32_t x, int32_t y) const {
    for (size_t i = count_; i > 0; --i) {
        const PlanNode* node = at(i - 1);
        if (node->x == x && node->y == y) return int64_t(i - 1);
    }
    return -1;
}

void FixedDeque::remove_at(size_t index) {
    if (index >= count_) return;
    // Later entries move forward one slot each, so the descending order is kept. An out-of-range
    // index is ignored.
    for (size_t i = index; i + 1 < count_; ++i) at(i) = at(i + 1);
    --count_;
}

void AStarPlanner::size_structures() {
    pool_.reset(size_t(setup_.node_pool_size));
    open_.reset(size_t(setup_.open_capacity));
    closed_.reset(setup_.closed_parameter);
}

// The containers are emptied before seeding, so a second start reuses the pool from slot 0.
// Without a node, the open list stays empty and search reports no path.
void AStarPlanner::start() {
    Planner::start();
    open_.clear();
    closed_.clear();
    pool_.give_back_all();
    PlanNode* first = pool_.take();
    if (!first) return;
    first->x = setup_.start_x;
    first->y = setup_.start_y;
    first->g = 0;
    // Worked example: g = 0 and Manhattan distance h = 5 with weight 0.5 gives 0 + 0.5 * (5 - 0) =
    // 2.5. Weight 0 would give 0, and weight 1 would give 5.
    first->f = plan_key(0, setup_.weight, std::abs(setup_.goal_x - first->x) + std::abs(setup_.goal_y - first->y));
    open_.insert_sorted(first);
}

bool AStarPlanner::search() {
    const float weight = setup_.weight;
    while (!open_.empty()) {
        // Takes the smallest f; among equal keys, the earliest inserted.
        PlanNode* current = open_.pop_back();
        // Every popped cell is recorded, the goal included, so two planners' digests agree only
        // when they pop the same cells in the same order.
        note_expansion(current->x, current->y);
        if (current->x == setup_.goal_x && current->y == setup_.goal_y) {
            goal_ = current;
            finished_ = true;
            return true;
        }
        // The fixed neighbour order decides insertion order, and with it the order among equal
        // keys.
        for (const NeighbourStep& step : kNeighbourOrder) {
            if (step.diagonal && !setup_.diagonal_moves) continue;
            const int32_t nx = current->x + step.dx, ny = current->y + step.dy;
            if (nx < 0 || ny < 0 || nx >= setup_.width || ny >= setup_.height) continue;
            const float cost = cell_cost(nx, ny);
            if (cost == -1.0f) continue;
            // Worked example: a diagonal step into a cell of cost 1.5 adds 1.5 * 1.4142137, about
            // 2.12, when diagonal_cost is set.
            const float factor = step.diagonal && setup_.diagonal_cost ? kDiagonalFactor : 1.0f;
            const float g2 = current->g + cost * factor;
            const float f2 = plan_key(g2, weight, std::abs(setup_.goal_x - nx) + std::abs(setup_.goal_y - ny));
            // A closed cell reached more cheaply leaves the closed set and goes back on the open
            // list with its new parent, so it is expanded again. An equal g does not reopen it.
            if (PlanNode* closed = closed_.find(nx, ny)) {
                if (closed->g > g2) {
                    closed_.remove(closed);
                    closed->parent = current;
                    closed->g = g2;
                    closed->f = f2;
                    open_.insert_sorted(closed);
                }
                continue;
            }
            int64_t index = open_.find_from_back(nx, ny);
            if (index >= 0) {
                PlanNode* node = open_.node_at(size_t(index));
                // A cheaper route changes f, so the node is taken out and reinserted to keep the
                // list sorted.
                if (node->g > g2) {
                    open_.remove_at(size_t(index));
                    node->parent = current;
                    node->g = g2;
                    node->f = f2;
                    open_.insert_sorted(node);
                }
                continue;
            }
            PlanNode* fresh = pool_.take();
            if (!fresh) continue;  // cannot happen: one node per cell at most
            fresh->parent = current;
            fresh->x = nx;
            fresh->y = ny;
            fresh->g = g2;
            fresh->f = f2;
            open_.insert_sorted(fresh);
        }
        // The cell is closed only after all its neighbours are handled. A later, cheaper route
        // reopens it through the closed-set branch above.
        closed_.insert(current);
    }
    // The open list ran out without reaching the goal, so goal_ stays null and path() is empty.
    finished_ = true;
    return false;
}

void AStarPlanner::release() {
    open_.clear();
    closed_.clear();
    pool_.give_back_all();
    Planner::release();
}

}  // namespace qnb
