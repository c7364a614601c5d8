// Sound-effect arithmetic without a device: the volume as attenuation in hundredths of a
// decibel, the pan in the same unit, their linear gains, and which voice a play takes.
#pragma once

#include <functional>

namespace qnb {

// Volume 0..1 -> attenuation: v = clamp(volume * 100, 0, 100) truncated; -10,000 when v < 1,
// else trunc(log10(v / 100) * 2,000) (1 -> 0, 0.5 -> -602, 0.01 -> -4,000).
int volume_to_attenuation(double volume);
// Pan clamped to -1..1, times 10,000, truncated.
int pan_to_hundredths(double pan);
// Linear gain of an attenuation in hundredths of a decibel (0 -> 1.0, -602 -> ~0.5).
double attenuation_gain(int hundredths);

struct StereoGain {
    double left;
    double right;
};
// A positive pan turns the left side down by its hundredths of a decibel, a negative pan the
// right side, and the volume's attenuation applies to both.
StereoGain play_gains(double pan, double volume);

// The voice a play takes. `playing(v)` tells whether voice v still sounds.
struct VoiceChoice {
    int voice = -1;         // -1: nothing is played (a lone voice that still sounds)
    bool stop_first = false;  // the chosen voice sounds and is stopped and rewound first
};
VoiceChoice choose_voice(int next_voice, int voice_count, const std::function<bool(int)>& playing);

}  // namespace qnb
