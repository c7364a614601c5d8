// The message pump on SDL's event queue.
#include "runtime/frame/message_pump.h"

#include <SDL.h>

#include "runtime/frame/window_events.h"
#include "runtime/input/event_listeners.h"

namespace qnb {

int pump_messages(OpenGLVoredura* /*display*/, HandlerRoutine handler) {
    // Nothing to pump before the video system is up (a command called before start-up).
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 1;
    SDL_Event event;
    for (;;) {
        if (handler != nullptr) {
            // The program's hook sees each event while it is still in the queue.
            SDL_PumpEvents();
            if (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
            handler();
            if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) break;
        } else if (SDL_PollEvent(&event) == 0) {
            break;
        }
        // Typed text, keys and the mouse wheel reach input through its listener; then the
        // window procedure handles the event.
        notify_event_listeners(event);
        handle_window_event(event);
    }
    return 1;
}

}  // namespace qnb
