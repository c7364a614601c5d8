// Path finding on a grid: click cells to build or remove walls; the path from the green start
// to the red goal is searched again and redrawn every frame.
//
// Shows: a cost grid in an RtArray, find_grid_path, reading the mouse.
#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kCell = 20, kColumns = 32, kRows = 22, kTop = 40;  // the grid under a text line
constexpr int kStartX = 2, kStartY = 11, kGoalX = 29, kGoalY = 11;

// Cost of entering each cell, indexed (x, y): 1 is open ground, 0 or less is a wall.
qnb::RtArray<int32_t> costs;
int32_t last_path_length = 0;

void on_quit() { qnb::print_out("path of " + qnb::int_to_text(last_path_length) + " cells\n"); }

const qnb::HandlerEntry kHandlers[] = {{on_quit, "QNB_ON_QUIT"}, {nullptr, nullptr}};

// A few walls to start with, so there is something to walk around.
void build_walls() {
    for (int y = 3; y < 19; ++y) costs.at(10, y) = 0;
    for (int y = 0; y < 15; ++y) costs.at(20, y) = 0;
    for (int x = 10; x < 17; ++x) costs.at(x, 18) = 0;
    for (int x = 24; x < 30; ++x) costs.at(x, 15) = 0;
}

int main_routine() {
    costs.dim(kColumns, kRows, 0, 0);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) costs.at(x, y) = 1;
    build_walls();

    qnb::RtArray<int32_t> path;  // filled as [n][2]: the cells (x, y) from start to goal
    bool was_down = false;
    qnb::set_background_colour(0x000000);
    for (;;) {
        // A click (the left button going down) on a cell turns a wall into ground or back.
        const bool down = qnb::mouse_value(3) != 0;
        if (down && !was_down) {
            const int x = qnb::mouse_value(0) / kCell, y = (qnb::mouse_value(1) - kTop) / kCell;
            const bool on_grid = x >= 0 && x < kColumns && y >= 0 && y < kRows && qnb::mouse_value(1) >= kTop;
            const bool endpoint = (x == kStartX && y == kStartY) || (x == kGoalX && y == kGoalY);
            if (on_grid && !endpoint) costs.at(x, y) = costs.at(x, y) > 0 ? 0 : 1;
        }
        was_down = down;

        // The weight (0..1) trades exactness for speed: 0.5 is the classic shortest-path
        // search, 1 heads straight for the goal. The result is the number of cells.
        last_path_length = qnb::find_grid_path(costs, path, 0.5, kStartX, kStartY, kGoalX, kGoalY);

        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                const int colour = costs.at(x, y) > 0 ? 0x302020 : 0x8090A0;
                qnb::draw_rect(x * kCell, kTop + y * kCell, kCell - 1, kCell - 1, colour);
            }
        }
        for (int i = 0; i < last_path_length; ++i) {
            const int x = path.at(i, 0), y = path.at(i, 1);
            qnb::draw_rect(x * kCell + 4, kTop + y * kCell + 4, kCell - 9, kCell - 9, 0x00C0FF);
        }
        qnb::draw_rect(kStartX * kCell, kTop + kStartY * kCell, kCell - 1, kCell - 1, 0x20D020);
        qnb::draw_rect(kGoalX * kCell, kTop + kGoalY * kCell, kCell - 1, kCell - 1, 0x2020E0);

        const qnb::RtString status = last_path_length > 0
                                         ? "path: " + qnb::int_to_text(last_path_length) + " cells"
                                         : qnb::RtString("no way through");
        qnb::print_text(status + "   -   click cells to add or remove walls", 10, 14, true);

        example::end_after_frames_if_asked();
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = kColumns * kCell;
    program.settings.screen_height = kTop + kRows * kCell;
    program.title = "Path finding";
    program.handlers = kHandlers;
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
