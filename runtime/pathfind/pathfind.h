// Path finding: best-first search over a grid of cell costs. Layer 4: uses core.
#pragma once

#include "runtime/pathfind/cell_indexed_planner.h"  // the fast planner behind find_grid_path
#include "runtime/pathfind/find_grid_path.h"        // find_grid_path
#include "runtime/pathfind/planner.h"               // Planner, AStarPlanner, NodeFactory, NodeHashTable, FixedDeque
