// Joysticks on SDL: numbered slots that keep their number while the program runs. Those
// present at start-up fill the first slots; one plugged in later takes the first free slot,
// and one pulled out frees its slot and reads as at rest.
#pragma once

#include "runtime/input/input_state.h"

namespace qnb {

// Opens every joystick present into the slots, from slot 0 (start-up), logging each.
void open_present_joysticks();
// Closes every joystick and empties the slots (teardown).
void close_all_joysticks();
// Takes in the devices added or removed since the last call; nothing to do (and no device
// enumeration) when SDL reported no change.
void update_joystick_slots();
// Called by the event watch when SDL reports a device added or removed.
void note_joystick_change();

// One joystick's state; a slot without a device reads all zero (hat centred).
JoystickReading read_joystick(int index);
// One past the highest slot in use, so that slots 0 .. count-1 hold every joystick
// connected (a free slot among them reads as at rest).
int joystick_count();

}  // namespace qnb
