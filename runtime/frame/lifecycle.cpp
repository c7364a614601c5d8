// The engine's end routine and shutdown_engine.
#include "runtime/frame/lifecycle.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "runtime/audio/music_player.h"
#include "runtime/audio/sound_effects.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/files/file_channels.h"
#include "runtime/files/name_resolution.h"
#include "runtime/frame/debug_hook.h"
#include "runtime/frame/display.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/external_programs.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/program_path.h"
#include "runtime/input/sdl_input_devices.h"
#include "runtime/net/socket_table.h"
#include "runtime/os/native_paths.h"

namespace qnb {

namespace {
bool g_quit_event_sent = false;
}  // namespace

void shutdown_engine() {
    // 1. Release the runtime's internal lists.
    // 2. The program's quit handler, once (a missing one is not reported).
    if (!g_quit_event_sent) {
        g_quit_event_sent = true;
        call_handler_by_name("QNB_ON_QUIT");
    }
    // 3. Release the services of a started engine, in order.
    if (display() != nullptr) {
        // 3.1
        write_log("Shut down QNB\n");
        // 3.2 Stop the music and close the player; forget the pending repeat.
        stop_music();
        // 3.3 The program's folder is the current directory again.
        std::string folder = program_folder();
        if (!folder.empty() && !os::set_current_folder(folder.c_str())) {
            write_log_format("cd failed: %s\n", folder.c_str());
        }
        // 3.4 Close the open system objects (processes, file channels kept open).
        close_program_handles();
        release_declared_modules();
        close_all_files();
        // 3.5 Close every socket and free the network state.
        close_all_sockets();
        // 3.6 Free the input state and the sound slots; release the sound device.
        free_input();
        release_sound();
        // 3.7 The display object with its OpenGL context and window; the 3D scene object.
        destroy_display();
        // 3.8 The file-search objects; the window went with the display.
        stop_file_search();
        // 3.9
        write_log("qnb is shut down\n");
    }
    // Every subsystem but video stops here. The window system's connection is left to the
    // process exit that follows: closing it can hang inside some OpenGL drivers' thread
    // teardown, and the window and context are already gone.
    if (Uint32 running = SDL_WasInit(0) & ~Uint32(SDL_INIT_VIDEO)) SDL_QuitSubSystem(running);
}

void end_engine() {
    // Debug builds report where the program ended.
    if (project_settings().debug_build != 0) {
        write_log("-End On Line\n");
        write_log_format("%d\n", int(last_error().code));
        write_log_format("%d\n", int(last_error().line) - 1);
        write_log_format("%d\n", int(statement_marker()));
        // The module identifier is an address: written whole, in decimal, so that 64-bit
        // addresses are not cut to 32 bits.
        write_log_format("%lld\n", static_cast<long long>(
                                        reinterpret_cast<intptr_t>(current_module())));
    }
    // Release every service.
    shutdown_engine();
}

void end_after_failed_start(const char* reason) {
    RtString line("Cannot open the window or its OpenGL context: ");
    line.append(reason ? reason : "unknown reason");
    line.append("\n");
    write_log(line);
    print_err(line);
    begin_program_end();
    // The quit handler is not run: the program never started, and its handler may draw.
    g_quit_event_sent = true;
    shutdown_engine();
    std::exit(1);
}

}  // namespace qnb
