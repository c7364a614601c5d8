// The disk's data: the catalogue of thirteen tracks, the program's globals and the build
// values it supplies to the platform-information query.
#pragma once

#include <cstdint>

#include "runtime/core/rt_array.h"
#include "runtime/core/rt_string.h"

namespace qnb::disk {

struct TrackRecord {
    RtString artist;        // shown after "Artist: "
    RtString title;         // shown after "Title: "
    RtString music_file;    // "01.mp3" ... "13.mp3"
    RtString picture_file;  // "01.jpg" ... "13.jpg"
};

// The program's globals, zero until main_program sets them.
extern RtArray<TrackRecord> songs;
extern int32_t i;            // index of the current track, 0..12
extern int32_t paused;       // 1 while the listener has paused the music
extern double resx;          // screen size the disk draws for
extern double resy;
extern int32_t bfullscreen;  // stays 0: the player loop keeps its own flag

// Fills the 13 entries of `songs` (which must already hold 13 entries).
void fill_catalogue(RtArray<TrackRecord>& track);

// Build values answered for "COMPILED", "HOSTID" and "VERSION" (registered with the
// platform-information query before the program starts).
const char* compiled_stamp();
const char* host_identifier();
const char* version_text();

}  // namespace qnb::disk
