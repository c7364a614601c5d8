/*
 * Defines the disk's shared globals and fills the catalogue from the album texts, deriving each
 * track's file names from its index.
 */
#include "app/track_catalogue.h"

#include <cstdio>

#include "app/album_texts.h"

namespace qnb::disk {

RtArray<TrackRecord> songs;
int32_t i = 0;
int32_t paused = 0;
double resx = 0.0;
double resy = 0.0;
int32_t bfullscreen = 0;

void fill_catalogue(RtArray<TrackRecord>& track) {
    for (int32_t k = 0; k < kTrackCount; ++k) {
        char number[16];
        // Index 0 gives "01", so track 1 pairs "01.mp3" with "01.jpg". The zero padding makes the
        // names match the media files.
        std::snprintf(number, sizeof number, "%02d", int(k + 1));
        TrackRecord& entry = track.at(k);
        entry.artist = kAlbum[k].artist;
        entry.title = kAlbum[k].title;
        entry.music_file = RtString(number) + ".mp3";
        entry.picture_file = RtString(number) + ".jpg";
    }
}

const char* compiled_stamp() { return "Jul  5 2012" "-" "09:11:34"; }

const char* host_identifier() { return "5e7a0c19"; }

const char* version_text() { return "001.002"; }

}  // namespace qnb::disk
