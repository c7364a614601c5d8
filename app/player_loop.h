// The disk's main routine, title picture and player loop.
#pragma once

#include <cstdint>

#include "app/track_catalogue.h"

namespace qnb::disk {

// Sets up the font, catalogue and globals, shows the title and runs the player loop.
int main_program();
// Shows the title picture stretched over a w x h window for three seconds.
int show_intro(double w, double h, const RtString& file, double unused);
// Plays the album; the program ends inside (end_program), so it never returns.
int player_loop(RtArray<TrackRecord>& track);
// 0 -> pauses the music (1); 1 -> resumes it (0); anything else -> 0, no music call.
int32_t toggle_pause(int32_t bPause);
// 0 when bf is 1, otherwise 1.
int32_t toggle_flag(int32_t bf);

// Key codes the loop tests.
inline constexpr int kKeyTab = 15;
inline constexpr int kKeyReturn = 28;
inline constexpr int kKeyF = 33;
inline constexpr int kKeySpace = 57;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;

}  // namespace qnb::disk
