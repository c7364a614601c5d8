// The window procedure on SDL events.
#include "runtime/frame/window_events.h"

#include <SDL.h>

#include "runtime/core/program_end.h"
#include "runtime/frame/display.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/pause_events.h"

namespace qnb {

namespace {

bool is_main_window(Uint32 window_id) {
    OpenGLVoredura* d = display();
    return d != nullptr && d->window != nullptr && SDL_GetWindowID(d->window) == window_id;
}

void set_caption(const RtString& text) {
    OpenGLVoredura* d = display();
    if (d != nullptr && d->window != nullptr) SDL_SetWindowTitle(d->window, text.c_str());
}

// Debug builds keep running without the focus, so a debugger can be used beside them.
bool focus_pauses() { return project_settings().debug_build == 0 && auto_pause(); }

}  // namespace

void handle_window_event(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        // The system asks the program to quit (the last window closed, a signal).
        end_program();
        break;
    case SDL_WINDOWEVENT:
        if (!is_main_window(event.window.windowID)) break;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            // Should an end already be in progress, the quit handler may still be drawing
            // its last frames, so the window stays until shutdown destroys it.
            end_program();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (focus_pauses()) {
                set_caption(caption_string());
                set_pause(0);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focus_pauses()) {
                RtString paused_caption(caption_string());
                paused_caption.append(" <pause>");
                set_caption(paused_caption);
                set_pause(1);
            }
            break;
        default:
            break;
        }
        break;
    default:
        // System keys open no menu here and SDL keeps the screen saver off while the program
        // runs, so nothing else needs swallowing.
        break;
    }
}

}  // namespace qnb
