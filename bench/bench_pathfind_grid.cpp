// find_grid_path on random maps (30 % blocked): the cell-indexed planner, the straightforward
// sorted-list planner, and a textbook A* with a binary heap for scale.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <random>
#include <string_view>
#include <vector>

#include "runtime/pathfind/find_grid_path.h"

namespace {

using Clock = std::chrono::steady_clock;

// Textbook A*: binary heap with lazy deletion, the same cost conversion and key.
int textbook_astar(const std::vector<double>& map, int w, int h, float weight, int sx, int sy, int gx, int gy) {
    // Largest cost on the map; open cells are scaled to (1, 2], e.g. with m = 9 a 9 costs 2 and a
    // 1 costs about 1.11, while cells of 0 or less become -1, a wall.
    double m = 0;
    for (double v : map) m = v > m ? v : m;
    std::vector<float> cost(map.size());
    for (size_t i = 0; i < map.size(); ++i) cost[i] = map[i] > 0 ? float(map[i] / m + 1) : -1.0f;
    // Infinite until a cell is reached; parent -1 marks cells not yet reached.
    std::vector<float> g(map.size(), INFINITY);
    std::vector<int> parent(map.size(), -1);
    using Entry = std::pair<float, int>;
    // Min-heap on (key, cell): std::greater on pairs pops the smallest key, and on equal keys the
    // smaller cell index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    int start = sy * w + sx, goal = gy * w + gx;
    g[size_t(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [f, cell] = open.top();
        open.pop();
        // Stops at the first pop of the goal; n counts the cells of the path including both ends,
        // so a goal next to the start gives 2.
        if (cell == goal) {
            int n = 1;
            for (int c = goal; c != start; c = parent[size_t(c)]) ++n;
            return n;
        }
        int x = cell % w, y = cell / w;
        const int dx[] = {0, 1, -1, 0}, dy[] = {-1, 0, 0, 1};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            int next = ny * w + nx;
            if (cost[size_t(next)] < 0) continue;
            // The cost of entering next, so the start's own cost is never paid.
            float g2 = g[size_t(cell)] + cost[size_t(next)];
            if (g2 < g[size_t(next)]) {
                g[size_t(next)] = g2;
                parent[size_t(next)] = cell;
                int hdist = std::abs(gx - nx) + std::abs(gy - ny);
                // The key is (1 - weight) * g2 + weight * h: weight 0 orders by cost so far only,
                // 1 by the Manhattan distance only; e.g. g2 4, h 10, weight 0.5 gives 4 + 0.5 * 6
                // = 7.
                open.push({g2 + weight * (float(hdist) - g2), next});
            }
        }
    }
    // 0 when the open set empties without reaching the goal.
    return 0;
}

// Start at the open cell nearest the top-left corner that lies in a large component, and aim
// at the reachable cell farthest from it (in steps), so every search has a long path.
void pick_route(const std::vector<double>& map, int w, int h, int& start, int& goal) {
    // Candidates go in row-major order, so the first one accepted has the lowest index among
    // qualifying cells.
    for (int candidate = 0; candidate < w * h; ++candidate) {
        if (map[size_t(candidate)] <= 0) continue;
        // Breadth-first search by steps; the cell costs only decide open or blocked.
        std::vector<int> steps(map.size(), -1);
        std::vector<int> queue{candidate};
        steps[size_t(candidate)] = 0;
        for (size_t head = 0; head < queue.size(); ++head) {
            int cell = queue[head], x = cell % w, y = cell / w;
            const int dx[] = {0, 1, -1, 0}, dy[] = {-1, 0, 0, 1};
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                int next = ny * w + nx;
                if (map[size_t(next)] <= 0 || steps[size_t(next)] >= 0) continue;
                steps[size_t(next)] = steps[size_t(cell)] + 1;
                queue.push_back(next);
            }
        }
        // The component must hold more than a third of all cells, blocked ones included: on 256 x
        // 256 at least 21846. The last cell queued has the largest step count. If no candidate
        // qualifies, start and goal stay as passed.
        if (queue.size() > map.size() / 3) {
            start = candidate;
            goal = queue.back();
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace qnb;
    // The straightforward planner is quadratic: on 1024 x 1024 it runs only with "--slow".
    const bool slow = argc > 1 && std::string_view(argv[1]) == "--slow";
    std::printf("find_grid_path, random maps with 30 %% blocked, from near a corner to the farthest reachable cell,\n"
                "ms per search (best of 9 on 256, of 3 on 1024; cell-index and textbook runs alternate);\n"
                "ratio = cell-index / textbook\n");
    std::printf("%6s %6s %12s %14s %12s %7s %8s\n", "size", "weight", "cell-index", "sorted-list", "textbook", "ratio",
                "length");
    for (int size : {256, 1024}) {
        // A fixed seed per size, so every run of the program and every weight searches the same
        // map.
        std::mt19937 rng(42);
        RtArray<double> costs, path;
        dim_array(costs, size, size);
        std::vector<double> map(size_t(size) * size_t(size));
        // About 30 % of cells get 0 (blocked); open cells get 1 to 9, drawing a second number only
        // for them.
        for (double& c : map) c = rng() % 100 < 30 ? 0 : double(1 + rng() % 9);
        int start = 0, goal = 0;
        pick_route(map, size, size, start, goal);
        const int sx = start % size, sy = start / size, gx = goal % size, gy = goal / size;
        // The runtime planners read the RtArray, the textbook A* reads the vector; both hold the
        // same values.
        std::copy(map.begin(), map.end(), costs.data());
        for (double weight : {0.0, 0.5, 1.0}) {
            const int runs = size == 256 ? 9 : 3;
            // Keeps the fastest time in best and returns the path length the search reported.
            auto time_once = [](auto&& search, double& best) {
                auto t0 = Clock::now();
                int n = search();
                double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                best = ms < best ? ms : best;
                return n;
            };
            double fast_ms = 1e30, text_ms = 1e30;
            int fast_n = 0;
            // Runs alternate so slow and fast moments of the machine fall on both planners alike.
            for (int r = 0; r < runs; ++r) {
                fast_n = time_once([&] { return find_grid_path(costs, path, weight, sx, sy, gx, gy); }, fast_ms);
                time_once([&] { return textbook_astar(map, size, size, float(weight), sx, sy, gx, gy); }, text_ms);
            }
            // Printed as is when the sorted-list planner is not run.
            char reference_text[32] = "skipped";
            if (size <= 256 || slow) {
                double ref_ms = 1e30;
                int ref_n = 0;
                // Three runs on 256, a single one on 1024 since it is quadratic there.
                for (int r = 0; r < (size <= 256 ? 3 : 1); ++r)
                    ref_n = time_once([&] { return find_grid_path_reference(costs, path, weight, sx, sy, gx, gy); },
                                      ref_ms);
                std::snprintf(reference_text, sizeof reference_text, "%.2f", ref_ms);
                // Compared with the cell-index length only; the textbook result is not checked.
                if (ref_n != fast_n) std::printf("length differs!\n");
            }
            // A ratio below 1 means the cell-index planner was faster than the textbook A*.
            std::printf("%6d %6.1f %12.2f %14s %12.2f %6.2fx %8d\n", size, weight, fast_ms, reference_text, text_ms,
                        fast_ms / text_ms, fast_n);
        }
    }
    return 0;
}
