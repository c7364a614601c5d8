// Input: keyboard, typed characters, mouse and joysticks, and the listeners of the window's
// events. Layer 5: uses core and gfx2d (the viewport maps the mouse).
#pragma once

#include "runtime/input/input_commands.h"     // key_down, inkey, mouse_value, mouse_state, joy_*
#include "runtime/input/key_codes.h"          // the runtime's key codes
#include "runtime/input/sdl_input_devices.h"  // start_input, poll_input_devices, set_pointer_mode
#include "runtime/input/sdl_input_events.h"   // typed characters from the message pump
#include "runtime/input/sdl_joysticks.h"      // joystick slots, devices plugged in while running
#include "runtime/input/event_listeners.h"  // add_event_listener: see every SDL event
