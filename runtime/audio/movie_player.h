// Movies: a movie file played in the program's window, scaled to fit and centred, with its
// sound, until its end or until the user types a key or presses a mouse button.
#pragma once

#include "runtime/core/rt_string.h"

namespace qnb {

// 0 when played (or interrupted); 3 when the name does not resolve, the file cannot be
// opened as a movie, or there is no window. With repeat the movie starts over at its end
// until interrupted. The music's repeat step and the message pump keep running meanwhile.
int play_movie(const RtString& name, int repeat);

// What the movie calls to pump the window's messages while it plays (the program's message
// hook included): the pump belongs to the frame above, which registers it as it opens the
// window. None registered: the queue is only refreshed.
using WindowMessagePump = void (*)();
void set_movie_message_pump(WindowMessagePump pump);

}  // namespace qnb
