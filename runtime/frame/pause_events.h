// Pausing and resuming with their events, the quit-key and auto-pause switches, and the
// idle step the waiting commands are built on.
#pragma once

#include <cstdint>

namespace qnb {

// Sets the pause switch; "QNB_ON_PAUSE" / "QNB_ON_RESUME" run only on a change.
void set_pause(int flag);
bool is_paused();
// Pause when the window loses the focus (on at start).
void set_auto_pause(int flag);
bool auto_pause();
// Escape ends the program (on at start).
void set_escape_quits(int flag);
bool escape_quits();
// Bring the window to the front at the next frame (set by the debugger path).
void request_activation();
bool activation_requested();
void clear_activation_request();

// The idle step: returns after 15 short passes or at the first key, mouse or joystick
// activity; while paused it holds the program in the pause loop.
void hibernate();

}  // namespace qnb
