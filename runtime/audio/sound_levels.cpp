/*
 * Turns a pan and a volume into left and right linear gains through a scale of hundredths of a
 * decibel. It also picks the voice a new play takes: the next voice if it is silent, otherwise the
 * one after it, which is stopped first if it still sounds too.
 */
#include "runtime/audio/sound_levels.h"

#include <algorithm>
#include <cmath>

namespace qnb {

int volume_to_attenuation(double volume) {
    double scaled = volume * 100.0;
    // The negated test also catches NaN, which fails every comparison.
    if (!(scaled >= 0.0)) scaled = 0.0;  // also NaN
    int v = static_cast<int>(std::min(scaled, 100.0));
    if (v < 1) return -10000;
    // Volume 0.5 gives v = 50, and log10(0.5) * 2000 = -602.06, which truncates to -602.
    return static_cast<int>(std::log10(v / 100.0) * 2000.0);
}

int pan_to_hundredths(double pan) {
    if (std::isnan(pan)) pan = 0.0;
    return static_cast<int>(std::clamp(pan, -1.0, 1.0) * 10000.0);
}

double attenuation_gain(int hundredths) { return std::pow(10.0, hundredths / 2000.0); }

StereoGain play_gains(double pan, double volume) {
    int p = pan_to_hundredths(pan);
    double gain = attenuation_gain(volume_to_attenuation(volume));
    StereoGain g{gain, gain};
    if (p > 0) g.left *= attenuation_gain(-p);
    if (p < 0) g.right *= attenuation_gain(p);
    return g;
}

VoiceChoice choose_voice(int next_voice, int voice_count, const std::function<bool(int)>& playing) {
    VoiceChoice choice;
    if (voice_count <= 0) return choice;
    int voice = next_voice % voice_count;
    if (playing(voice)) {
        if (voice_count == 1) return choice;
        voice = (voice + 1) % voice_count;
        choice.stop_first = playing(voice);
    }
    choice.voice = voice;
    return choice;
}

}  // namespace qnb
