// SDL events that feed the input state.
#pragma once

union SDL_Event;

namespace qnb {

// Device state (keys, mouse motion, buttons, wheel, keyboard focus), taken as events enter
// SDL's queue so that a program reading keys without presenting frames still sees them.
// Installed by start_input, removed by free_input.
void install_input_watch();
void remove_input_watch();
// Typed characters, handed over by the frame's message pump: text input (Latin-1 characters;
// others dropped) and the keys that type control characters (Return, Backspace, Tab).
void input_handle_event(const SDL_Event& event);

}  // namespace qnb
