// The window procedure: what the main window does with close, focus and system events.
#pragma once

union SDL_Event;

namespace qnb {

// Close (or a quit request) ends the program; focus lost/gained pauses/resumes with the
// caption " <pause>" when the program is not a debug build and auto-pause is on.
void handle_window_event(const SDL_Event& event);

}  // namespace qnb
