// The grid planner family: the set-up record, plan nodes, the abstract Planner with the cost
// map, and the node pool, closed set and ordered open list of the straightforward search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnb {

struct PlannerSetup {
    int32_t start_x = 0, start_y = 0, goal_x = 0, goal_y = 0;
    uint8_t diagonal_cost = 1;   // a diagonal step costs kDiagonalFactor times the cell cost
    uint8_t diagonal_moves = 0;  // 0: only the four straight neighbours are searched
    int32_t node_pool_size = 0;  // 0: width x height
    int32_t open_capacity = 0;   // 0: width x height
    int32_t closed_parameter = 8;
    float weight = 0.5f;         // 0 cost so far only, 1 estimate only
    int32_t width = 0, height = 0;
    const double* source = nullptr;  // width x height costs, x fastest
};

struct PlanNode {
    PlanNode* parent = nullptr;
    int32_t x = 0, y = 0;
    float f = 0;  // ordering key
    float g = 0;  // cost from the start
};

// One cell of a found path with its cost from the start.
struct PathCell {
    int32_t x = 0, y = 0;
    float g = 0;
};

constexpr float kDiagonalFactor = 1.4142137f;

// The ordering key f = g + w * (h - g), in single precision.
inline float plan_key(float g, float weight, int32_t h) { return g + weight * (float(h) - g); }

// The search skeleton shared by the planners: set-up with the cost conversion, start,
// search, release, and the result.
class Planner {
public:
    virtual ~Planner() = default;
    // Checks the coordinates, converts the map (<= 0 blocked as -1, else v / max + 1; with an
    // infinite largest value the infinite cells cost 2 and the others 1) and sizes the
    // structures. False without searching on any failure.
    bool setup(const PlannerSetup& setup);
    virtual void start();
    virtual bool search() = 0;
    virtual void release();
    // The cells from start to goal after a successful search; empty otherwise.
    virtual std::vector<PathCell> path() const;

    bool finished() const { return finished_; }
    float cell_cost(int32_t x, int32_t y) const { return cost_[size_t(y) * size_t(setup_.width) + size_t(x)]; }
    // A digest of the order in which cells were expanded, to compare planners.
    uint64_t expansion_digest() const { return digest_; }
    int64_t expansions() const { return expansions_; }

protected:
    virtual void size_structures() = 0;
    void note_expansion(int32_t x, int32_t y) {
        digest_ = (digest_ ^ (uint64_t(uint32_t(x)) << 32 | uint32_t(y))) * 0x100000001B3ull;
        ++expansions_;
    }

    bool finished_ = false;
    PlannerSetup setup_;
    std::vector<float> cost_;
    const PlanNode* goal_ = nullptr;
    uint64_t digest_ = 0xCBF29CE484222325ull;
    int64_t expansions_ = 0;
};

// Preallocated nodes handed out in index order, never freed one by one.
class NodeFactory {
public:
    void reset(size_t count);
    PlanNode* take();  // null when the pool is used up
    size_t used() const { return next_; }
    void give_back_all() { next_ = 0; }

private:
    std::vector<PlanNode> nodes_;
    size_t next_ = 0;
};

// The closed set: nodes keyed by cell, in 2^parameter chained buckets.
class NodeHashTable {
public:
    void reset(int32_t parameter);
    PlanNode* find(int32_t x, int32_t y) const;
    void insert(PlanNode* node);
    void remove(PlanNode* node);
    void clear();

private:
    size_t bucket_of(int32_t x, int32_t y) const;
    std::vector<std::vector<PlanNode*>> buckets_;
};

// The open list: a fixed-capacity ring buffer of node pointers sorted by f in descending
// order, so the smallest f is at the back; among equal keys the earliest inserted is last.
class FixedDeque {
public:
    void reset(size_t capacity);
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    PlanNode* pop_back();
    // Binary search: placed before the first entry whose f is <= its own.
    bool insert_sorted(PlanNode* node);
    // Logical index of the node for the cell, scanning from the back; -1 when absent.
    int64_t find_from_back(int32_t x, int32_t y) const;
    PlanNode* node_at(size_t index) const { return at(index); }
    void remove_at(size_t index);
    void clear() { count_ = 0; head_ = 0; }

private:
    PlanNode*& at(size_t i) { return ring_[(head_ + i) % ring_.size()]; }
    PlanNode* at(size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    std::vector<PlanNode*> ring_;
    size_t head_ = 0, count_ = 0;
};

// The best-first search over the cost map with the structures above: a direct rendering of
// the algorithm, quadratic on large maps. Kept as the reference the fast planner must match.
class AStarPlanner : public Planner {
public:
    void start() override;
    bool search() override;
    void release() override;

protected:
    void size_structures() override;

private:
    NodeFactory pool_;
    FixedDeque open_;
    NodeHashTable closed_;
};

// The neighbour order of the search: diagonals are used only with diagonal moves.
struct NeighbourStep {
    int32_t dx, dy;
    bool diagonal;
};
inline constexpr NeighbourStep kNeighbourOrder[8] = {
    {-1, -1, true}, {0, -1, false}, {1, -1, true}, {1, 0, false},
    {-1, 0, false}, {-1, 1, true},  {0, 1, false}, {1, 1, true},
};

}  // namespace qnb
