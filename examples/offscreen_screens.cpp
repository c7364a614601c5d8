// Offscreen screens: draw into a screen that is really a sprite, then use that sprite like any
// other (turned, zoomed, repeated); grab part of the window into a sprite and save pictures.
//
// Shows: create_screen / use_screen, draw_sprite_rotozoom, grab_sprite, save_sprite,
// save_screen.
#include <cmath>

#include "example_frames.h"
#include "runtime/quenbit.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kCanvasScreen = 0;          // screens 0..31
constexpr int kCanvas = 10, kGrab = 11;   // sprite slots
constexpr int kCanvasSize = 128;

// Draws one frame of a small animation into whatever the current target is.
void draw_canvas(int frame) {
    qnb::draw_rect(0, 0, kCanvasSize, kCanvasSize, 0x402000);
    for (int i = 0; i < 8; ++i) {
        const double a = (frame * 2 + i * 45) * 3.14159265 / 180.0;
        const int x = 64 + int(48 * std::cos(a)), y = 64 + int(48 * std::sin(a));
        qnb::draw_line(64, 64, x, y, 0x00A0FF + i * 0x10);
        qnb::draw_rect(x - 5, y - 5, 10, 10, 0x40FF40 + i * 0x200000);
    }
    qnb::print_text("canvas", 40, 4, true);
}

int main_routine() {
    // Sprite 10 becomes a 128 x 128 drawing target for screen 0.
    qnb::create_screen(kCanvasScreen, kCanvas, kCanvasSize, kCanvasSize);
    const qnb::RtString grab_file = qnb::temporary_folder() + "offscreen_grab.png";
    const qnb::RtString window_file = qnb::temporary_folder() + "offscreen_window.png";
    qnb::set_background_colour(0x201010);

    for (int frame = 0;; ++frame) {
        // Everything between use_screen(0) and use_screen(-1) lands in sprite 10, not on the
        // window; coordinates are the screen's own, from its top-left corner.
        qnb::use_screen(kCanvasScreen);
        draw_canvas(frame);
        qnb::use_screen(-1);

        // Now the canvas is a sprite: draw it plain, turned and zoomed, and as a row of copies.
        qnb::draw_sprite(kCanvas, 20, 40);
        qnb::draw_sprite_rotozoom(kCanvas, 280, 60, frame * 1.5, 1.4);
        for (int i = 0; i < 5; ++i) qnb::draw_sprite_stretched(kCanvas, 20 + i * 70, 330, 64, 64);

        // After the first second: copy part of the window into sprite 11 (a screenshot of an
        // area) and save it, then save the whole window. Both files go to the temporary folder.
        if (frame == 60) {
            qnb::grab_sprite(kGrab, 260, 40, 200, 200);
            if (qnb::save_sprite(grab_file, kGrab) && qnb::save_screen(window_file)) {
                qnb::print_out("saved " + grab_file + " and " + window_file + "\n");
            } else {
                qnb::print_err("saving failed: " + qnb::last_error_text() + "\n");
            }
        }
        if (frame >= 60) {
            qnb::draw_sprite_stretched(kGrab, 470, 250, 150, 150);
            qnb::print_text("grabbed at frame 60", 470, 410, true);
        }
        qnb::print_text("drawn into a screen, then used as a sprite", 20, 10, true);

        example::end_after_frames_if_asked();
        qnb::present_frame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = kWidth;
    program.settings.screen_height = kHeight;
    program.title = "Offscreen screens";
    program.main_routine = main_routine;
    return qnb::run_program(argc, argv, program);
}
