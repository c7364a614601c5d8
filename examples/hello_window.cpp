// hello_window: the smallest program on the runtime. It opens a 640 x 480 window and draws
// frames at 60 per second until Escape is pressed or the window is closed.
//
// Build and run:
//   cmake --build build --target example_hello_window
//   build/examples/example_hello_window
//
// A program describes itself (settings, title, event handlers, main routine) and hands that
// to run_program, which starts the engine, runs the main routine and ends the process.
#include <cmath>

#include <quenbit/quenbit.h>

#include "example_frames.h"

namespace {

// Called by the runtime when the window loses the focus (program not a debug build).
void on_pause() { qnb::print_out("paused\n"); }
// Called once when the program ends, whichever way it ends.
void on_quit() { qnb::print_out("bye\n"); }

const qnb::HandlerEntry kHandlers[] = {
    {on_pause, "QNB_ON_PAUSE"},
    {on_quit, "QNB_ON_QUIT"},
    {nullptr, nullptr},
};

int main_routine() {
    // Colours are R + G*256 + B*65536. The background colour is cleared before every frame.
    qnb::set_background_colour(0x402010);
    double x = 0.0;
    for (;;) {
        // Draw one frame: a square moving across and a line of text.
        x = std::fmod(x + 2.0, 640.0);
        qnb::draw_rect(int(x), 200, 80, 80, 0x00C0FF);
        qnb::print_text("Hello window - Escape ends", 10.0, 10.0, true);
        // Tests end the example here after a set number of frames (see example_frames.h).
        example::end_after_frames_if_asked();
        // Show it: keeps 60 frames per second, handles the window, ends on Escape.
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = 640;
    program.settings.screen_height = 480;
    program.settings.frame_rate = 60;
    program.title = "Hello window";
    program.handlers = kHandlers;
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
