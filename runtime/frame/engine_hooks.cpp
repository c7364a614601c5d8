// The frame's routines handed to the lower layers.
#include "runtime/frame/engine_hooks.h"

#include "runtime/audio/movie_player.h"
#include "runtime/audio/music_player.h"
#include "runtime/core/program_end.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/lifecycle.h"
#include "runtime/frame/message_pump.h"
#include "runtime/frame/pause_events.h"
#include "runtime/gl/display_object.h"

namespace qnb {

namespace {
// Pumps the current display's messages through the program's message hook; the movie player calls
// this while a movie plays.
void pump_with_message_hook() { pump_messages(display(), message_handler()); }
// Clears the pause by setting it to 0; this is what the music player calls when it releases its
// pause.
void lift_pause() { set_pause(0); }
}  // namespace

void connect_engine_hooks() {
    set_program_end_routine(end_engine);
    set_movie_message_pump(pump_with_message_hook);
    set_music_pause_release(lift_pause);
}

}  // namespace qnb
