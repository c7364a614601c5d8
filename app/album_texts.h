// The album's fixed texts: artist and title of each of the thirteen tracks. The program's
// catalogue is filled from here, and the media generator draws the same texts on the track
// pictures, so both always agree. Printable ASCII, at most 17 characters each.
#pragma once

namespace qnb::disk {

struct AlbumEntry {
    const char* artist;
    const char* title;
};

inline constexpr int kTrackCount = 13;

inline constexpr AlbumEntry kAlbum[kTrackCount] = {
    {"Kelvane", "Cold Start"},
    {"Ostrilo", "Glass Harbour"},
    {"Vindabrook", "Paper Satellites"},
    {"Kelvane", "Slow Orbit"},
    {"Pixelmoor", "Tin Soldier Waltz"},
    {"Ostrilo", "Copperfield"},
    {"Vindabrook", "Amber Relay"},
    {"Pixelmoor", "Sixteen Colours"},
    {"Kelvane", "Lantern Code"},
    {"Ostrilo", "Rain on Chrome"},
    {"Vindabrook", "Kettle Drums"},
    {"Pixelmoor", "Last Scanline"},
    {"Kelvane", "Bye Bye Buffer"},
};

}  // namespace qnb::disk
