// The synthesizer: a handful of band-limited oscillators with envelopes and filters, and three
// drum voices. Notes are rendered one at a time and added into a mono float buffer, so a track
// is simply the sum of its notes.
#pragma once

#include <cstdint>
#include <vector>

namespace mediagen {

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Pulse25 };

struct Instrument {
    Wave wave = Wave::Saw;
    float attack_s = 0.01f;
    float decay_s = 0.1f;
    float sustain = 0.7f;
    float release_s = 0.1f;
    float cutoff_hz = 4000.0f;   // two-pole low-pass; keeps saws and squares from hissing
    float detune_cents = 0.0f;   // second oscillator this far above the first (0 = one oscillator)
    float vibrato_cents = 0.0f;  // depth of a 5.5 Hz vibrato that fades in after the attack
    float gain = 0.3f;
};

enum class Drum { Kick, Snare, Hat, OpenHat, Clap };

// Mono sample buffer with the note renderers.
class Mixer {
public:
    explicit Mixer(double seconds);

    // Adds one note of the MIDI pitch at `start_s` lasting `length_s` (release comes after).
    void note(const Instrument& ins, double start_s, double length_s, int midi, float velocity);
    // Adds one drum hit.
    void drum(Drum kind, double start_s, float velocity);
    // Feedback echo added onto a voice's buffer (delay in seconds, feedback and wet level 0..1).
    static void add_echo(std::vector<float>& voice, double delay_s, float feedback, float mix);
    // Adds another mixer's buffer into this one at the given level.
    void mix_in(const Mixer& other, float level);
    // Fades, soft-clips and scales the sum to a peak just under full scale.
    void master(double fade_in_s, double fade_out_s);

    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    std::vector<float> samples_;
    uint32_t noise_state_ = 0x9E3779B9u;
    float noise();
};

double midi_to_hz(double midi);

}  // namespace mediagen
