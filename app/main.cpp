// Tovrelanquistum, the music disk: its project settings, handlers and entry.
#include <cstdio>

#include "app/command_line_help.h"
#include "app/event_handlers.h"
#include "app/player_loop.h"
#include "app/track_catalogue.h"
#include "runtime/files/platform_info.h"
#include "runtime/quenbit.h"

int main(int argc, char** argv) {
    if (qnb::disk::help_requested(argc, argv)) {
        std::fputs(qnb::disk::help_text(), stdout);
        return 0;
    }
    // The description goes to run_program: main_routine is the disk's entry, and the handler table
    // is how QNB_ON_PAUSE and QNB_ON_QUIT are found by name.
    qnb::ProgramDescription program;
    // The disk does not draw at 1024 x 768: main_program sets resx and resy to 800 x 600, and
    // show_intro calls set_screen with them.
    program.settings.screen_width = 1024;
    program.settings.screen_height = 768;
    program.settings.fullscreen = 0;
    program.settings.debug_build = 1;
    program.settings.exclusive_mouse = 0;  // the mouse is shared with other programs
    program.settings.frame_rate = 60;
    program.settings.multisample_count = 0;
    program.title = "Tovrelanquistum";
    program.handlers = qnb::disk::kHandlerTable;
    program.main_routine = qnb::disk::main_program;
    qnb::register_program_info(qnb::disk::compiled_stamp, qnb::disk::host_identifier, qnb::disk::version_text);
    return qnb::run_program(argc, argv, program);
}
