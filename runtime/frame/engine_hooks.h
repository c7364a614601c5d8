// The few calls the lower layers make upward, connected to the frame: the end of the program
// (core), the window's message pump while a movie plays and the pause music lifts (audio).
// The lower layers hold only a routine pointer each, so they never include the frame.
#pragma once

namespace qnb {

// Registers the frame's routines with the lower layers. Called when the engine starts and
// when a window opens; calling it again changes nothing.
void connect_engine_hooks();

}  // namespace qnb
