// A program built outside the source tree against an installed runtime: it draws one frame,
// reads a drawn pixel back and finds a path, then prints what it saw for the install test.
#include <cstdio>

#include <quenbit/quenbit.h>

namespace {

int main_routine() {
    qnb::set_background_colour(0);
    qnb::draw_rect(10, 10, 40, 40, 0x00FF00);
    const int32_t pixel = qnb::read_pixel(20, 20);
    qnb::present_frame();

    // A 5 x 1 corridor: the path visits all five cells.
    qnb::RtArray<int32_t> costs, path;
    costs.dim(5, 1, 0, 0);
    for (int32_t x = 0; x < 5; ++x) costs.at(x, 0) = 1;
    const int32_t cells = qnb::find_grid_path(costs, path, 1.0, 0, 0, 4, 0);

    const bool ok = pixel == 0x00FF00 && cells == 5;
    std::printf("consumer %s: pixel %06x, path of %d cells\n", ok ? "ok" : "FAILED", unsigned(pixel), int(cells));
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = 160;
    program.settings.screen_height = 120;
    program.title = "Install consumer";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
