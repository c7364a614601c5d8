// The sequencer: turns a track's style (key, scale, tempo, chords, drum patterns, voices) into
// notes on a Mixer. Melodies come from a seeded generator that favours chord tones on the beat
// and small steps between them, and repeats its phrases with variations, so each track has a
// recognisable tune of its own.
#pragma once

#include <cstdint>
#include <vector>

#include "synth.h"

namespace mediagen {

enum class BassLine { Eighths, Octaves, Funk, Long, Waltz };

struct TrackStyle {
    int root_midi;              // tonic of the bass octave
    const int* scale;           // seven semitone offsets
    double bpm;
    int beats_per_bar;          // 4, or 3 for a waltz
    double seconds;             // length of the full-album version
    std::vector<int> chords;    // scale degree of the chord root, one per bar, repeating
    Instrument lead, bass, pad, arp;
    bool with_arp;
    const char* kick;           // one character per sixteenth: 'x' hit, '.' rest
    const char* snare;
    const char* hat;
    BassLine bass_line;
    float swing;                // delay of the off-beat sixteenths, as a fraction of a step
    uint32_t seed;
};

// The thirteen styles of the album, in track order.
const std::vector<TrackStyle>& album_styles();

// Renders a whole track; `seconds` overrides the style's length (short test tracks).
std::vector<float> compose_track(const TrackStyle& style, double seconds);

}  // namespace mediagen
