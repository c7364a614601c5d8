// find_grid_path: a path across a grid of cell costs (x index first, y second; a cost <= 0
// blocks the cell), four neighbours, key f = g + weight * (Manhattan - g).
#pragma once

#include <cstdint>

#include "runtime/core/rt_array.h"

namespace qnb {

// Fills path as [n][2] (x, y) from start (i = 0) to goal and returns n. Returns 0 and leaves
// path untouched for invalid or equal start and goal or an all-blocked map; returns 0 and
// empties path when no path exists. weight is clamped to 0..1.
int32_t find_grid_path(RtArray<double>& costs, RtArray<double>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y);
int32_t find_grid_path(RtArray<int32_t>& costs, RtArray<int32_t>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y);
int32_t find_grid_path(RtArray<float>& costs, RtArray<float>& path, double weight, int32_t start_x,
                       int32_t start_y, int32_t goal_x, int32_t goal_y);

// The same command on the straightforward planner (sorted-array open list, scanned); it
// expands cells in the same order and gives the same paths, only slower on large maps.
int32_t find_grid_path_reference(RtArray<double>& costs, RtArray<double>& path, double weight, int32_t start_x,
                                 int32_t start_y, int32_t goal_x, int32_t goal_y);

}  // namespace qnb
