// The input devices on SDL: start-up and teardown, the keyboard snapshot, the mouse poll,
// joystick reads, the pointer mode, and the calls the frame loop makes each frame.
#pragma once

#include "runtime/input/input_state.h"

struct SDL_Window;

namespace qnb {

// Start-up: opens the joysticks present (sdl_joysticks.h), takes the mouse position, and with exclusive_mouse
// hides the pointer and reads the mouse in relative motion (else the arrow pointer is shown
// and the mouse is read in window coordinates).
void start_input(SDL_Window* window, bool exclusive_mouse);
// Teardown: joysticks closed, pointer given back, state emptied.
void free_input();
// The program's window after it was re-created.
void set_input_window(SDL_Window* window);

// Copies the live keyboard into the snapshot, only while the program's window has the
// keyboard focus (otherwise the last snapshot stays). A key pressed and released since the
// last refresh is down in this snapshot, so a quick tap is never lost.
void refresh_keyboard();
// Reads the mouse: position (absolute or accumulated), clamped to the window, wheel step and
// buttons; the wheel step is added to the record.
MouseReading poll_mouse();
// Whether a mouse button is held right now, leaving out the clicks the frame's poll shows.
bool mouse_button_held();
// Shown: shared mouse, arrow pointer at the record's position. Hidden: relative motion.
void set_pointer_mode(bool shown);
bool pointer_is_shown();

// The frame's per-frame poll: resets the key-query counter, refreshes the keyboard, polls
// the mouse and reads each joystick once. Mouse clicks pressed and released since the last
// poll read as down until the next one.
void poll_input_devices();
// Quit keys of the frame loop: Escape (or code 129), and left Alt + F4.
bool escape_key_down();
bool alt_f4_down();

// The idle step: remember the mouse (position on the screen, first two buttons), then ask
// whether any key, that mouse state or any joystick has changed or is active.
void note_idle_input();
bool any_key_down();
bool idle_mouse_changed();
// A joystick button down, one of the first three axes beyond 0.1 of full scale, or the hat
// pointing anywhere.
bool joystick_active();
bool idle_input_changed();  // any of the three above

}  // namespace qnb
