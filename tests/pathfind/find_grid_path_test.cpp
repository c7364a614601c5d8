/*
 * Tests find_grid_path on small text maps and on random maps, and tests the two planners behind it
 * directly. map_of and cells_of turn rows of text into a cost array, and a returned path into (x,
 * y) pairs. The expectations show that the return value is the number of path cells with the start
 * included, and that the path array has one row per cell and two columns. expect_same_search runs
 * AStarPlanner and CellIndexedPlanner on one PlannerSetup, calling setup, start and search in that
 * order, and requires the same expansions, result and path from both. dijkstra gives the best cost
 * over AStarPlanner's converted costs, and find_grid_path must match it for weights from 0 to 0.5.
 */
#include "runtime/pathfind/find_grid_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/pathfind/cell_indexed_planner.h"
#include "runtime/pathfind/planner.h"

namespace qnb {
namespace {

// A map from rows of text: '#' blocked (0), digits are costs, '.' cost 1.
RtArray<double> map_of(const std::vector<std::string>& rows) {
    // The first row sets the width, so all rows are expected to have its length.
    RtArray<double> costs;
    dim_array(costs, int32_t(rows[0].size()), int32_t(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            char c = rows[y][x];
            // A '0' also gives 0, the blocked value.
            element_at(costs, int32_t(x), int32_t(y)) = c == '#' ? 0 : c == '.' ? 1 : c - '0';
        }
    return costs;
}

// Column 0 of each path row is x and column 1 is y; both are stored in the path's element type and
// truncated to int here.
std::vector<std::pair<int, int>> cells_of(RtArray<double>& path) {
    std::vector<std::pair<int, int>> cells;
    for (int32_t i = 0; i < array_size(path, 0); ++i)
        cells.emplace_back(int(element_at(path, i, 0)), int(element_at(path, i, 1)));
    return cells;
}

using Cells = std::vector<std::pair<int, int>>;

TEST(FindGridPath, TiesGoToTheFrontierNodeInsertedFirst) {
    // From (0,0) the neighbour above is out, then (1,0) is inserted before (0,1): equal keys,
    // so the route along the top row wins at every weight.
    for (double weight : {0.0, 0.5, 1.0}) {
        // A fresh path array is made for each weight, so the previous pass's result cannot affect
        // these checks.
        RtArray<double> costs = map_of({"..", ".."}), path;
        EXPECT_EQ(find_grid_path(costs, path, weight, 0, 0, 1, 1), 3) << weight;
        EXPECT_EQ(cells_of(path), (Cells{{0, 0}, {1, 0}, {1, 1}})) << weight;
        // The path is two-dimensional: one row per cell and two columns, for x and y.
        EXPECT_EQ(path.dimensions(), 2);
        EXPECT_EQ(array_size(path, 1), 2);
    }
}

TEST(FindGridPath, CheapRouteAtLowWeightDirectRouteWhenGreedy) {
    // A row of expensive cells between start and goal and a cheap detour around them.
    const std::vector<std::string> rows = {
        "1999991",
        "1111111",
    };
    RtArray<double> costs = map_of(rows), path;
    // At weight 0 the search follows cost alone. It goes down, six steps along the cheap row and
    // back up, which is 9 cells and costs less than the top row through the 9s.
    EXPECT_EQ(find_grid_path(costs, path, 0.0, 0, 0, 6, 0), 9);
    EXPECT_EQ(cells_of(path)[1], std::make_pair(0, 1));  // down into the cheap row
    // At weight 1 the same start and goal give the straight 7-cell top row, despite its cost.
    EXPECT_EQ(find_grid_path(costs, path, 1.0, 0, 0, 6, 0), 7);
    EXPECT_EQ(cells_of(path)[1], std::make_pair(1, 0));  // straight through
}

TEST(FindGridPath, BlockedStartIsLeftBlockedGoalIsNeverEntered) {
    RtArray<double> costs = map_of({"#..", "...", "..#"}), path;
    // The blocked start is still the first cell of the path: (0,0), (1,0), (2,0).
    EXPECT_EQ(find_grid_path(costs, path, 0.5, 0, 0, 2, 0), 3);
    // Goal (2,2) is blocked, so no path exists and 0 is returned.
    EXPECT_EQ(find_grid_path(costs, path, 0.5, 0, 1, 2, 2), 0);
    EXPECT_EQ(path.dimensions(), 0);  // emptied: searched without a path
    EXPECT_EQ(array_size(path, 0), 0);
}

TEST(FindGridPath, SetUpFailuresLeaveThePathArrayAlone) {
    RtArray<double> costs = map_of({"...", "..."}), blocked = map_of({"##", "##"});
    RtArray<double> path;
    // The path gets a 4 by 2 shape and a marker value, so any write by a failing call would show.
    dim_array(path, 4, 2);
    element_at(path, 3, 1) = 42;
    struct Case { int sx, sy, gx, gy; };
    // The cases are: start equal to goal, start x below 0, goal x at the width, start y at the
    // height, and goal y below 0. Each one returns 0 without touching the path.
    const Case cases[] = {{0, 0, 0, 0}, {-1, 0, 2, 1}, {0, 0, 3, 1}, {0, 2, 2, 1}, {0, 0, 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(find_grid_path(costs, path, 0.5, c.sx, c.sy, c.gx, c.gy), 0);
        EXPECT_EQ(element_at(path, 3, 1), 42);
    }
    // An all-blocked map also fails without touching the path, unlike the blocked goal above,
    // which empties it.
    EXPECT_EQ(find_grid_path(blocked, path, 0.5, 0, 0, 1, 1), 0);
    EXPECT_EQ(element_at(path, 3, 1), 42);
    RtArray<double> one_dimensional;
    dim_array(one_dimensional, 5);
    // A cost array with only one dimension is rejected as well.
    EXPECT_EQ(find_grid_path(one_dimensional, path, 0.5, 0, 0, 4, 0), 0);
    EXPECT_EQ(element_at(path, 3, 1), 42);
}

// A set-up over the given costs from (0, 0) to the far end of the first row.
PlannerSetup row_setup(const std::vector<double>& source, int width, int height) {
    PlannerSetup setup;
    setup.width = width;
    setup.height = height;
    setup.goal_x = width - 1;
    setup.source = source.data();
    return setup;
}

TEST(FindGridPath, CostConversion) {
    std::vector<double> source = {5, 5, 5, 5, 0, -3, 10, 2.5};
    PlannerSetup setup = row_setup(source, 4, 2);
    AStarPlanner planner;
    ASSERT_TRUE(planner.setup(setup));
    // The expected values fit 1 plus the cost divided by the largest cost: 5 of 10 gives 1.5, 2.5
    // gives 1.25 and 10 gives 2. A cost of 0 or -3 gives -1, the blocked value.
    EXPECT_FLOAT_EQ(planner.cell_cost(0, 0), 1.5f);
    EXPECT_FLOAT_EQ(planner.cell_cost(0, 1), -1.0f);
    EXPECT_FLOAT_EQ(planner.cell_cost(1, 1), -1.0f);
    EXPECT_FLOAT_EQ(planner.cell_cost(2, 1), 2.0f);
    EXPECT_FLOAT_EQ(planner.cell_cost(3, 1), 1.25f);
    // When every cell costs the same, each cell is the largest, so each converts to 2.
    std::vector<double> equal(6, 7.0);
    setup.source = equal.data();
    setup.width = 3;
    setup.goal_x = 2;
    // A second setup on the same planner reads the new source and the new width.
    ASSERT_TRUE(planner.setup(setup));
    EXPECT_FLOAT_EQ(planner.cell_cost(2, 1), 2.0f);
}

TEST(FindGridPath, OtherElementTypes) {
    RtArray<int32_t> icosts, ipath;
    dim_array(icosts, 3, 3);
    for (int n = 0; n < 9; ++n) icosts.data()[n] = 1;
    // Column x = 1 is blocked in rows 0 and 1. The only route from (0,0) to (2,0) therefore runs
    // down, along row 2 and back up, 7 cells in all.
    element_at(icosts, 1, 0) = 0;
    element_at(icosts, 1, 1) = 0;
    EXPECT_EQ(find_grid_path(icosts, ipath, 0.5, 0, 0, 2, 0), 7);
    // The fourth cell is (1,2), the middle of the bottom row.
    EXPECT_EQ(element_at(ipath, 3, 0), 1);
    EXPECT_EQ(element_at(ipath, 3, 1), 2);
    RtArray<float> fcosts, fpath;
    dim_array(fcosts, 2, 1);
    fcosts.data()[0] = 1.5f;
    fcosts.data()[1] = 0.5f;
    // With float costs and the goal left of the start, the two-cell path ends at x = 0.
    EXPECT_EQ(find_grid_path(fcosts, fpath, 0.5, 1, 0, 0, 0), 2);
    EXPECT_EQ(element_at(fpath, 1, 0), 0.0f);
}

// Random maps: about 30 % blocked, costs 1..9.
std::vector<double> random_map(std::mt19937& rng, int w, int h) {
    std::vector<double> map(size_t(w) * size_t(h));
    // rng() % 10 < 3 blocks about 30 % of the cells; only open cells take a second draw, which
    // gives a cost from 1 to 9.
    for (double& c : map) c = rng() % 10 < 3 ? 0 : double(1 + rng() % 9);
    return map;
}

// Runs both planners on one set-up and expects the same expansions, result and path.
void expect_same_search(const PlannerSetup& setup, CellIndexedPlanner& fast, const std::string& what) {
    AStarPlanner reference;
    // Both setups run before the comparison. A set-up that both reject ends the comparison without
    // a search.
    const bool ok_ref = reference.setup(setup), ok_fast = fast.setup(setup);
    ASSERT_EQ(ok_ref, ok_fast) << what;
    if (!ok_ref) return;
    reference.start();
    fast.start();
    // A failed ASSERT returns only from this helper, so the calling loops check HasFatalFailure
    // themselves.
    ASSERT_EQ(reference.search(), fast.search()) << what;
    ASSERT_EQ(reference.expansions(), fast.expansions()) << what;
    ASSERT_EQ(reference.expansion_digest(), fast.expansion_digest()) << what;
    const std::vector<PathCell> a = reference.path(), b = fast.path();
    ASSERT_EQ(a.size(), b.size()) << what;
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].x, b[i].x) << what << " step " << i;
        ASSERT_EQ(a[i].y, b[i].y) << what << " step " << i;
        // g is compared with exact equality, not with a tolerance.
        ASSERT_EQ(a[i].g, b[i].g) << what << " step " << i;
    }
}

TEST(FindGridPath, FastPlannerExpandsInTheSameOrderAsTheReference) {
    // The fixed seed makes a failing round reproducible from its number.
    std::mt19937 rng(11);
    for (int round = 0; round < 340; ++round) {
        // Mostly small maps; every tenth one large enough for deep heaps and many reopenings.
        const int span = round % 10 == 9 ? 120 : 30;
        // Sides range from 2 to span + 1 cells.
        int w = 2 + int(rng() % span), h = 2 + int(rng() % span);
        std::vector<double> map = random_map(rng, w, h);
        // Every fifth map flattens all open cells to cost 1.
        if (round % 5 == 0) for (double& c : map) c = c > 0 ? 1 : 0;  // many exact ties
        PlannerSetup setup;
        setup.width = w;
        setup.height = h;
        setup.source = map.data();
        // Start and goal are drawn freely, so they may coincide or lie on blocked cells. Both
        // planners must then agree on whether the set-up is accepted.
        setup.start_x = int(rng() % w);
        setup.start_y = int(rng() % h);
        setup.goal_x = int(rng() % w);
        setup.goal_y = int(rng() % h);
        // The vector is built every round, so rng is drawn even when another weight is picked.
        // This keeps the draws of later rounds unchanged.
        setup.weight = std::vector<float>{0.0f, 0.25f, 0.5f, 0.7f, 1.0f, float(rng() % 1000) / 1000}[round % 6];
        setup.diagonal_moves = round % 7 == 0;  // the planner's diagonal mode too
        // Of the diagonal rounds 0, 7, 14, 21, …, rounds 7, 21, 35, … run with diagonal_cost
        // false.
        setup.diagonal_cost = round % 14 != 7;
        CellIndexedPlanner fast;
        expect_same_search(setup, fast, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

TEST(FindGridPath, InsertionNumbersRenumberedWithoutChangingTheOrder) {
    // A tiny numbering limit forces many renumberings of the open entries mid-search.
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        // Maps are 10 to 49 cells a side, and the goal is the corner opposite the default start.
        int w = 10 + int(rng() % 40), h = 10 + int(rng() % 40);
        std::vector<double> map = random_map(rng, w, h);
        if (round % 2 == 0) for (double& c : map) c = c > 0 ? 1 : 0;
        PlannerSetup setup;
        setup.width = w;
        setup.height = h;
        setup.source = map.data();
        setup.goal_x = w - 1;
        setup.goal_y = h - 1;
        // The weights cycle through 0, 0.25, 0.5, 0.75 and 1.
        setup.weight = float(round % 5) / 4;
        // Numbering limits run from 2 to 31.
        CellIndexedPlanner fast(uint32_t(2 + round % 30));
        expect_same_search(setup, fast, "round " + std::to_string(round));
        if (HasFatalFailure()) return;
    }
}

TEST(FindGridPath, InfiniteCostsCountAsTheLargest) {
    // inf / inf must not turn into a NaN cost: the infinite cells cost 2, the others 1.
    const double inf = INFINITY;
    // Row 0 holds inf, 3, inf and row 1 holds only 1s. Dividing by an infinite largest cost sends
    // 3 and 1 to 0, so they convert to 1.
    std::vector<double> source = {inf, 3, inf, 1, 1, 1};
    PlannerSetup setup = row_setup(source, 3, 2);
    AStarPlanner planner;
    ASSERT_TRUE(planner.setup(setup));
    EXPECT_EQ(planner.cell_cost(0, 0), 2.0f);
    EXPECT_EQ(planner.cell_cost(1, 0), 1.0f);
    EXPECT_EQ(planner.cell_cost(2, 1), 1.0f);
    CellIndexedPlanner fast;
    // The fast planner must expand and route the infinite cells the same way.
    expect_same_search(setup, fast, "infinite cells");
    RtArray<double> costs, path;
    dim_array(costs, 3, 2);
    std::copy(source.begin(), source.end(), costs.data());
    // Across the top row (1 + 2) costs as much as down, along and up (1 + 1 + 1 + 2) would not.
    EXPECT_EQ(find_grid_path(costs, path, 0.0, 0, 0, 2, 0), 3);
}

// Plain Dijkstra over the converted costs (four neighbours), the cost of entered cells.
double dijkstra(const AStarPlanner& costs, int w, int h, int sx, int sy, int gx, int gy) {
    // Every distance starts at infinity, so a goal that is never reached, such as a blocked one,
    // returns infinity.
    std::vector<double> dist(size_t(w) * size_t(h), INFINITY);
    using Entry = std::pair<double, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // The start's own cost is never added, matching the path totals below, which start at the
    // second cell.
    dist[size_t(sy * w + sx)] = 0;
    queue.push({0, sy * w + sx});
    while (!queue.empty()) {
        auto [d, cell] = queue.top();
        queue.pop();
        // Entries made stale by a shorter distance found later are skipped rather than removed.
        if (d > dist[size_t(cell)]) continue;
        int x = cell % w, y = cell / w;
        const int dx[] = {0, 1, -1, 0}, dy[] = {-1, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            // A negative converted cost marks a blocked cell, which is never entered.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || costs.cell_cost(nx, ny) < 0) continue;
            double nd = d + costs.cell_cost(nx, ny);
            if (nd < dist[size_t(ny * w + nx)]) {
                dist[size_t(ny * w + nx)] = nd;
                queue.push({nd, ny * w + nx});
            }
        }
    }
    return dist[size_t(gy * w + gx)];
}

TEST(FindGridPath, OptimalUpToWeightOneHalf) {
    std::mt19937 rng(5);
    int compared = 0;
    for (int round = 0; round < 200; ++round) {
        int w = 2 + int(rng() % 25), h = 2 + int(rng() % 25);
        std::vector<double> map = random_map(rng, w, h);
        RtArray<double> costs, path;
        dim_array(costs, w, h);
        std::copy(map.begin(), map.end(), costs.data());
        int sx = int(rng() % w), sy = int(rng() % h), gx = int(rng() % w), gy = int(rng() % h);
        // Weights run from 0 to 0.5 in steps of 0.001.
        double weight = double(rng() % 501) / 1000;
        PlannerSetup setup;
        setup.width = w;
        setup.height = h;
        setup.source = map.data();
        setup.start_x = sx, setup.start_y = sy, setup.goal_x = gx, setup.goal_y = gy;
        AStarPlanner converted;
        // Set-ups the planner rejects are skipped, not compared.
        if (!converted.setup(setup)) continue;
        double best = dijkstra(converted, w, h, sx, sy, gx, gy);
        int32_t n = find_grid_path(costs, path, weight, sx, sy, gx, gy);
        // When no route exists, find_grid_path must return 0.
        if (std::isinf(best)) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_GT(n, 1);
        double total = 0;
        // Summing from the second cell counts each entered cell, as dijkstra does.
        for (int32_t i = 1; i < n; ++i) {
            int x = int(element_at(path, i, 0)), y = int(element_at(path, i, 1));
            int px = int(element_at(path, i - 1, 0)), py = int(element_at(path, i - 1, 1));
            ASSERT_EQ(std::abs(x - px) + std::abs(y - py), 1);  // straight steps only
            total += converted.cell_cost(x, y);
        }
        // The tolerance is relative because cell_cost is a float while the sums are doubles.
        EXPECT_NEAR(total, best, 1e-3 * best) << round << " weight " << weight;
        ++compared;
    }
    // Enough rounds must have passed set-up and found a route for the test to mean anything.
    EXPECT_GT(compared, 50);
}

}  // namespace
}  // namespace qnb
