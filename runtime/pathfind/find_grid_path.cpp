// The find_grid_path command and its entry points for the other numeric element types.
#include "runtime/pathfind/find_grid_path.h"

#include <type_traits>
#include <vector>

#include "runtime/pathfind/cell_indexed_planner.h"
#include "runtime/pathfind/planner.h"

namespace qnb {

namespace {

// The outcome of one search: not searched (set-up failure), searched without a path, or
// the cells from start to goal as x, y pairs.
struct SearchOutcome {
    // Stays false when the planner refuses the setup; the caller's path array is then left
    // untouched.
    bool searched = false;
    // Flat x, y pairs from start to goal, empty when the search found no path.
    std::vector<int32_t> cells;
};

template <class PlannerType>
SearchOutcome search_grid(const double* source, int32_t width, int32_t height, double weight, int32_t start_x,
                          int32_t start_y, int32_t goal_x, int32_t goal_y) {
    SearchOutcome outcome;
    // `weight` is clamped to 0..1: 1.5 becomes 1, and -2 becomes 0. NaN also becomes 0, because it
    // fails the `>=` test.
    if (!(weight >= 0)) weight = 0;  // NaN too
    if (weight > 1) weight = 1;
    PlannerSetup setup;
    setup.start_x = start_x;
    setup.start_y = start_y;
    setup.goal_x = goal_x;
    setup.goal_y = goal_y;
    setup.diagonal_cost = 1;
    // Only the four straight moves are searched; CellIndexedPlanner applies the diagonal factor
    // only when diagonal moves are on.
    setup.diagonal_moves = 0;
    setup.node_pool_size = 0;
    setup.open_capacity = 0;
    setup.closed_parameter = 8;
    setup.weight = float(weight);
    setup.width = width;
    setup.height = height;
    setup.source = source;

    PlannerType planner;
    // The planner rejects the map or the end points here, so `searched` stays false.
    if (!planner.setup(setup)) return outcome;
    outcome.searched = true;
    planner.start();
    // The boolean is not needed: CellIndexedPlanner's path() is empty when the goal was never
    // reached.
    planner.search();
    for (const PathCell& cell : planner.path()) {
        outcome.cells.push_back(cell.x);
        outcome.cells.push_back(cell.y);
    }
    // The cells were already copied out, so the planner's structures can go.
    planner.release();
    return outcome;
}

// The map is the array's first two dimensions, x first; it must lie inside the storage.
template <class T>
bool map_fits(const RtArray<T>& costs) {
    // The product is taken in 64 bits so that two large sizes cannot overflow (70000 × 70000).
    // Capacity must cover every cell the search reads.
    return costs.data() != nullptr && costs.size(0) > 0 && costs.size(1) > 0 &&
           int64_t(costs.size(0)) * costs.size(1) <= costs.capacity();
}

template <class T>
int32_t write_path(const SearchOutcome& outcome, RtArray<T>& path) {
    if (!outcome.searched) return 0;  // the path array stays as it was
    const int32_t n = int32_t(outcome.cells.size() / 2);
    if (n == 0) {
        // A searched map with no path empties the array, so no earlier path is left in it.
        redim_array(path, 0);
        return 0;
    }
    // The array becomes n rows by 2 columns, x in column 0 and y in column 1; a 3-cell path fills
    // a 3 × 2 array.
    dim_array(path, n, 2);
    for (int32_t i = 0; i < n; ++i) {
        element_at(path, i, 0) = T(outcome.cells[size_t(2 * i)]);
        element_at(path, i, 1) = T(outcome.cells[size_t(2 * i + 1)]);
    }
    return array_size(path, 0);
}

template <class PlannerType, class T>
int32_t find_path_in(RtArray<T>& costs, RtArray<T>& path, double weight, int32_t sx, int32_t sy, int32_t gx,
                     int32_t gy) {
    if (!map_fits(costs)) return 0;
    const int32_t width = costs.size(0), height = costs.size(1);
    // A double map goes to the search without a copy. Other element types are copied into doubles
    // first, so an int32 cost of 3 becomes 3.0.
    if constexpr (std::is_same_v<T, double>) {
        return write_path(search_grid<PlannerType>(costs.data(), width, height, weight, sx, sy, gx, gy), path);
    } else {
        std::vector<double> source(costs.data(), costs.data() + size_t(width) * size_t(height));
        return write_path(search_grid<PlannerType>(source.data(), width, height, weight, sx, sy, gx, gy), path);
    }
}

}  // namespace

int32_t find_grid_path(RtArray<double>& costs, RtArray<double>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y) {
    return find_path_in<CellIndexedPlanner>(costs, path, weight, start_x, start_y, goal_x, goal_y);
}

int32_t find_grid_path(RtArray<int32_t>& costs, RtArray<int32_t>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y) {
    return find_path_in<CellIndexedPlanner>(costs, path, weight, start_x, start_y, goal_x, goal_y);
}

int32_t find_grid_path(RtArray<float>& costs, RtArray<float>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y) {
    return find_path_in<CellIndexedPlanner>(costs, path, weight, start_x, start_y, goal_x, goal_y);
}

// The same command through AStarPlanner. CellIndexedPlanner's header says it expands cells in the
// same order, so the two can be compared.
int32_t find_grid_path_reference(RtArray<double>& costs, RtArray<double>& path, double weight, int32_t start_x,
                                 int32_t start_y, int32_t goal_x, int32_t goal_y) {
    return find_path_in<AStarPlanner>(costs, path, weight, start_x, start_y, goal_x, goal_y);
}

}  // namespace qnb
