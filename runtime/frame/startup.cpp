// start_engine: every runtime service brought up in its fixed order.
#include "runtime/frame/startup.h"

#include <SDL.h>

#include "runtime/audio/sound_effects.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/isaac_random.h"
#include "runtime/core/timer.h"
#include "runtime/files/name_resolution.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/engine_hooks.h"
#include "runtime/frame/external_programs.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/pause_events.h"
#include "runtime/frame/program_path.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/default_state.h"
#include "runtime/gfx2d/fonts.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gl/gl_state.h"
#include "runtime/input/sdl_input_devices.h"
#include "runtime/os/memory_release.h"
#include "runtime/os/native_paths.h"

namespace qnb {

bool start_engine(ProgramInstance instance, int show_command, const char* caption) {
    const ProjectSettings& settings = project_settings();
    // The lower layers' calls upward (the program's end first of all) reach this engine.
    connect_engine_hooks();
    // Freed pictures and texture buffers go back to the system, not to idle heap.
    os::release_large_blocks_when_freed();
    // 1. A fresh log for this run.
    delete_log();
    write_log("Start new log...\n");
    // 2. Pause when the window loses the focus.
    set_auto_pause(1);
    // 3. The timer.
    write_log("timer\n");
    init_timer();
    // 4. The display object.
    write_log("rbow\n");
    OpenGLVoredura& d = create_display();
    // 5. The window and its OpenGL context; without them nothing later can work.
    write_log("rbow init\n");
    if (!open_display(d, instance, settings.screen_width, settings.screen_height, 0,
                      settings.frame_rate, settings.multisample_count, settings.fullscreen)) {
        return false;
    }
    // 6. The caption.
    SDL_SetWindowTitle(d.window, caption ? caption : "");
    write_log("Cptn\n");
    caption_string() = caption ? caption : "";
    // 7. Seed the random generator with the milliseconds since the timer origin.
    seed_random(int32_t(read_timer_ms()));
    // 8. The network state.
    write_log("Network\n");
    //    (net: create the network state here)
    // 9. The 3D scene object, given the display.
    // 10. The input state.
    write_log("Input\n");
    input_state() = InputState{};
    // 11. Windowed or fullscreen.
    write_log("Window mode\n");
    if (settings.fullscreen != 0) set_fullscreen(d);
    else set_windowed(d);
    // 12. Start the input devices (exclusive_mouse != 0 takes the pointer).
    write_log("Create DXin\n");
    start_input(d.window, settings.exclusive_mouse != 0);
    // 13. Font slot 0 current; the input state gets the window.
    write_log("reptr\n");
    set_font(0);
    set_input_window(d.window);
    // 14. The program's folder, with forward slashes and no trailing slash.
    write_log("getexe\n");
    std::string folder = program_folder();
    // 15. The program's folder becomes the current directory, so "Media/..." resolves
    //     beside the program wherever it was started from.
    write_log("cd\n");
    if (!folder.empty() && !os::set_current_folder(folder.c_str())) {
        write_log_format("cd failed: %s\n", folder.c_str());
    }
    write_log_format("exepath=curdir= %s\n", folder.c_str());
    // 16. The two file-search objects with the program's path.
    start_file_search();
    // 17. The frame clock starts now.
    FrameClock& clock = frame_clock();
    clock.current = clock.previous = clock.start = read_timer_ms();
    // 18. Black background, one presented frame, the 2D defaults, font slot 0 prepared.
    set_background_colour(0);
    swap_and_pace(d, nullptr);
    reset_gl_state(d);
    render_state_after_gl_reset();
    prepare_font_slot(0);
    // 19. The default font: the first of "Media/smalfont.png", "Media/smalfont.bmp",
    //     "smalfont.png", "smalfont.bmp" found; none found is no error.
    load_default_font();
    // 20. Font slot 0 selected; not paused.
    set_font(0);
    set_pause(0);
    // 21. The arrow cursor.
    if (SDL_Cursor* arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) SDL_SetCursor(arrow);
    // 22. The frame clock starts again after the slow steps above.
    clock.current = clock.previous = clock.start = read_timer_ms();
    // 23. A show command of 0 hides the window.
    if (show_command == 0) hide_display(d);
    // 24. The mouse mode: shared with the arrow shown, or exclusive and hidden.
    set_pointer_mode(settings.exclusive_mouse == 0);
    // 25. Bind the program's library declarations ("Delay load DLLs" when there are any).
    bind_declarations();
    // 26. The sound state with its 4096 slots; start the sound device for the window.
    start_sound(d.window);
    set_sound_window(d.window);
    // 27. Done.
    write_log("Init Finalized\n");
    return true;
}

}  // namespace qnb
