// The disk's screens. Each draws and presents one frame.
#pragma once

#include <cstdint>

#include "app/track_catalogue.h"

namespace qnb::disk {

// Sprite slots of the disk.
inline constexpr int32_t kPictureSlot = 0;     // current track picture or "Greetings.jpg"
inline constexpr int32_t kTitleSlot = 1;       // title picture
inline constexpr int32_t kBackgroundSlot = 5;  // greetings background

// The track's picture with artist, title and number in translucent boxes.
int show_track(RtArray<TrackRecord>& track, double n, double sx, double sy);
// Draws the track screen without presenting it.
void draw_track_screen(RtArray<TrackRecord>& track, double n, double sx, double sy);
// The track screen with the list of all tracks, the current one marked "->".
int show_track_list(RtArray<TrackRecord>& track, double n, double sx, double sy);
// "Greetings.jpg" over the whole screen.
int show_picture(double sx, double sy);
// A black box with "PAUSED : " and the pause value, on the cleared screen.
int show_pause_box(double bp);

// Loads a picture into slot 0 unless that very file is already there. The track screen asks
// for its picture on every frame; decoding it each time would cost far more than the frame.
void load_picture_slot(const RtString& file);
// Off: every request decodes the file again (used to measure what the cache saves).
void set_picture_cache(bool on);

// Ends every frame of the disk: presents it (and, when asked for, saves a screenshot first).
void end_frame();

}  // namespace qnb::disk
