// Oscillators use polyBLEP corrections at their edges so high notes do not alias into noise;
// filters are plain one-pole stages, cheap enough to run per note.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Smooths a naive step at phase 0 of an oscillator whose phase advances by dt per sample.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        // For t below dt the result is 2u - u squared - 1 with u = t / dt, rising from -1 to 0: dt
        // = 0.01 and t = 0.005 give u = 0.5 and -0.25.
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        // Just before the wrap the mirror curve runs from 0 up to 1, so the correction spans one
        // sample on each side of the step.
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

inline double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * kPi * phase);
        case Wave::Triangle:
            // phase runs over 0..1; the triangle is -1 at both ends and peaks at 1 at phase 0.5,
            // so it has no step and needs no correction.
            return 1.0 - 4.0 * std::fabs(phase - 0.5);
        case Wave::Saw:
            // The saw jumps from +1 to -1 as phase wraps, so the correction is subtracted at phase
            // 0.
            return 2.0 * phase - 1.0 - poly_blep(phase, dt);
        case Wave::Square:
        case Wave::Pulse25: {
            double width = wave == Wave::Square ? 0.5 : 0.25;
            double v = phase < width ? 1.0 : -1.0;
            // The pulse rises at phase 0 and falls at phase width; the second correction is
            // evaluated at the phase measured from width, wrapped into 0..1.
            v += poly_blep(phase, dt);
            double shifted = phase - width;
            if (shifted < 0.0) shifted += 1.0;
            v -= poly_blep(shifted, dt);
            return v;
        }
    }
    return 0.0;
}

}  // namespace

// MIDI 69 is 440 Hz and every 12 steps double it: 81 gives 880 Hz and 57 gives 220 Hz.
double midi_to_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// One extra sample is kept past the length; a negative length is treated as 0, leaving a single
// sample.
Mixer::Mixer(double seconds) : samples_(size_t(std::max(0.0, seconds) * kSampleRate) + 1, 0.0f) {}

float Mixer::noise() {
    // xorshift32: deterministic noise for drums, the same on every machine.
    noise_state_ ^= noise_state_ << 13;
    noise_state_ ^= noise_state_ >> 17;
    noise_state_ ^= noise_state_ << 5;
    // The state read as a signed 32-bit value and divided by 2^31 gives noise in -1..1.
    return float(int32_t(noise_state_)) / 2147483648.0f;
}

namespace {

// Piecewise-linear ADSR level by sample index, with the divisions done once per note.
struct EnvelopeSteps {
    double attack, decay_end, hold_end, release_end;
    double inv_attack, inv_decay, inv_release, sustain, at_release;

    EnvelopeSteps(const Instrument& ins, double length_s) {
        // Each stage lasts at least one sample, so none of the reciprocals below divides by zero.
        attack = std::max(1.0, double(ins.attack_s) * kSampleRate);
        decay_end = attack + std::max(1.0, double(ins.decay_s) * kSampleRate);
        hold_end = length_s * kSampleRate;
        release_end = hold_end + std::max(1.0, double(ins.release_s) * kSampleRate);
        inv_attack = 1.0 / attack;
        inv_decay = 1.0 / (decay_end - attack);
        inv_release = 1.0 / (release_end - hold_end);
        sustain = ins.sustain;
        // A note released before its attack ends fades from the level it reached: with a
        // 1000-sample attack and a 500-sample note, release starts from 0.5.
        at_release = before_release(hold_end);
    }
    double before_release(double k) const {
        if (k < attack) return k * inv_attack;
        if (k < decay_end) return 1.0 - (1.0 - sustain) * (k - attack) * inv_decay;
        return sustain;
    }
    // Release fades from the level the note had reached, so short notes end smoothly.
    double level(double k) const {
        if (k <= hold_end) return before_release(k);
        // The level falls linearly to 0 at release_end and stays 0 after it.
        return at_release * std::max(0.0, 1.0 - (k - hold_end) * inv_release);
    }
};

// The voice loop, made once per waveform and option so the per-sample work has no switches.
template <Wave W, bool Detuned, bool Vibrato>
void render_voice(float* out, size_t count, const Instrument& ins, double length_s, double hz, float gain) {
    // The second oscillator runs this ratio faster; 12 cents give 2^(12/1200), about 1.0070.
    const double detune = std::pow(2.0, ins.detune_cents / 1200.0);
    // One-pole coefficient from the cutoff: a higher cutoff brings a nearer 1 and filters less;
    // the two stages below are applied in series.
    const double a = 1.0 - std::exp(-2.0 * kPi * ins.cutoff_hz / kSampleRate);
    const EnvelopeSteps env(ins, length_s);
    // The vibrato's sine comes from a rotating phasor, and its few cents of pitch from the
    // first-order term of 2^x: per-sample sin and pow calls would cost more than the voice.
    const double lfo_step = 2.0 * kPi * 5.5 / kSampleRate;
    const double lfo_cos = std::cos(lfo_step), lfo_sin = std::sin(lfo_step);
    const double cents_to_ratio = std::log(2.0) / 1200.0;
    const double vibrato_start = 0.15 * kSampleRate;
    const double vibrato_ramp = 1.0 / (0.3 * kSampleRate);
    double lfo_re = 1.0, lfo_im = 0.0;
    // The second oscillator starts a quarter cycle ahead, so the detuned pair does not begin in
    // step.
    double phase1 = 0.0, phase2 = 0.25, lp1 = 0.0, lp2 = 0.0;
    const double base_dt = hz / kSampleRate;
    // This branch applies only to an undetuned sine without vibrato, whose pitch never changes.
    if constexpr (W == Wave::Sine && !Detuned && !Vibrato) {
        // A steady sine is a rotating phasor: no sin call per sample.
        const double c = std::cos(2.0 * kPi * base_dt), s = std::sin(2.0 * kPi * base_dt);
        double re = 1.0, im = 0.0;
        for (size_t k = 0; k < count; ++k) {
            const double next = re * c - im * s;
            im = re * s + im * c;
            re = next;
            // Both low-pass stages run on the phasor's sine as in the general loop below.
            lp1 += a * (im - lp1);
            lp2 += a * (lp1 - lp2);
            out[k] += float(lp2 * env.level(double(k))) * gain;
        }
        return;
    }
    for (size_t k = 0; k < count; ++k) {
        double dt1 = base_dt;
        if constexpr (Vibrato) {
            const double re = lfo_re * lfo_cos - lfo_im * lfo_sin;
            lfo_im = lfo_re * lfo_sin + lfo_im * lfo_cos;
            lfo_re = re;
            // Vibrato waits 0.15 s, then its depth grows linearly and reaches the full
            // vibrato_cents at 0.45 s.
            if (double(k) > vibrato_start) {
                const double depth = ins.vibrato_cents * std::min(1.0, (double(k) - vibrato_start) * vibrato_ramp);
                // 2^(c/1200) is approximated as 1 + c ln 2 / 1200; at 10 cents this gives 1.00578
                // against 1.00579.
                dt1 *= 1.0 + depth * lfo_im * cents_to_ratio;
            }
        }
        double v = oscillator(W, phase1, dt1);
        phase1 += dt1;
        // Steps stay far below 1, so one subtraction keeps the phase in 0..1.
        if (phase1 >= 1.0) phase1 -= 1.0;
        if constexpr (Detuned) {
            const double dt2 = dt1 * detune;
            v = 0.5 * (v + oscillator(W, phase2, dt2));
            phase2 += dt2;
            if (phase2 >= 1.0) phase2 -= 1.0;
        }
        lp1 += a * (v - lp1);
        lp2 += a * (lp1 - lp2);
        out[k] += float(lp2 * env.level(double(k))) * gain;
    }
}

template <Wave W>
void render_wave(float* out, size_t count, const Instrument& ins, double length_s, double hz, float gain) {
    // Only a nonzero detune enables the second oscillator, while vibrato needs a positive depth.
    const bool detuned = ins.detune_cents != 0.0f, vibrato = ins.vibrato_cents > 0.0f;
    if (detuned && vibrato) render_voice<W, true, true>(out, count, ins, length_s, hz, gain);
    else if (detuned) render_voice<W, true, false>(out, count, ins, length_s, hz, gain);
    else if (vibrato) render_voice<W, false, true>(out, count, ins, length_s, hz, gain);
    else render_voice<W, false, false>(out, count, ins, length_s, hz, gain);
}

}  // namespace

void Mixer::note(const Instrument& ins, double start_s, double length_s, int midi, float velocity) {
    // The note covers its length plus its release and is cut at the buffer end: 0.5 s with a 0.2 s
    // release spans 0.7 s of samples.
    const size_t first = size_t(start_s * kSampleRate);
    if (first >= samples_.size()) return;
    const size_t count = std::min(samples_.size() - first, size_t((length_s + ins.release_s) * kSampleRate));
    float* out = samples_.data() + first;
    const double hz = midi_to_hz(midi);
    const float gain = ins.gain * velocity;
    switch (ins.wave) {
        case Wave::Sine: render_wave<Wave::Sine>(out, count, ins, length_s, hz, gain); break;
        case Wave::Triangle: render_wave<Wave::Triangle>(out, count, ins, length_s, hz, gain); break;
        case Wave::Square: render_wave<Wave::Square>(out, count, ins, length_s, hz, gain); break;
        case Wave::Saw: render_wave<Wave::Saw>(out, count, ins, length_s, hz, gain); break;
        case Wave::Pulse25: render_wave<Wave::Pulse25>(out, count, ins, length_s, hz, gain); break;
    }
}

void Mixer::drum(Drum kind, double start_s, float velocity) {
    const size_t first = size_t(start_s * kSampleRate);
    if (first >= samples_.size()) return;
    double length = 0.0;
    switch (kind) {
        case Drum::Kick: length = 0.35; break;
        case Drum::Snare: length = 0.22; break;
        case Drum::Hat: length = 0.05; break;
        case Drum::OpenHat: length = 0.25; break;
        case Drum::Clap: length = 0.18; break;
    }
    // Each drum has a fixed length, cut short at the end of the buffer.
    const size_t last = std::min(samples_.size(), first + size_t(length * kSampleRate));
    double phase = 0.0;
    double hp_prev_in = 0.0;
    double hp_out = 0.0;
    double bp = 0.0;
    for (size_t n = first; n < last; ++n) {
        const double t = double(n - first) / kSampleRate;
        double v = 0.0;
        switch (kind) {
            case Drum::Kick: {
                // A sine whose pitch falls fast from 150 Hz to 45 Hz: the thump.
                double hz = 45.0 + 105.0 * std::exp(-t * 30.0);
                phase += hz / kSampleRate;
                v = std::sin(2.0 * kPi * phase) * std::exp(-t * 9.0) * 0.9;
                v += noise() * std::exp(-t * 300.0) * 0.2;
                break;
            }
            case Drum::Snare: {
                phase += 190.0 / kSampleRate;
                double tone = std::sin(2.0 * kPi * phase) * std::exp(-t * 25.0) * 0.4;
                // Smoothing the noise with a one-pole step takes off some of its top hiss before
                // it joins the 190 Hz body.
                bp += 0.35 * (noise() - bp);
                v = tone + bp * std::exp(-t * 16.0) * 0.8;
                break;
            }
            case Drum::Hat:
            case Drum::OpenHat: {
                // High-passed noise: only the hiss above a few kHz.
                double in = noise();
                hp_out = 0.6 * (hp_out + in - hp_prev_in);
                hp_prev_in = in;
                // Both hats share the filter; the closed hat decays about six times faster than
                // the open one.
                v = hp_out * std::exp(-t * (kind == Drum::Hat ? 70.0 : 12.0)) * 0.35;
                break;
            }
            case Drum::Clap: {
                bp += 0.5 * (noise() - bp);
                // The burst gate is on for 6 ms of every 12 ms during the first 36 ms, giving
                // three bursts, starting at 0, 12 and 24 ms, over a decaying tail.
                double bursts = std::fmod(t, 0.012) < 0.006 && t < 0.036 ? 1.0 : 0.0;
                v = bp * (bursts * 0.7 + std::exp(-t * 20.0) * 0.5) * 0.7;
                break;
            }
        }
        samples_[n] += float(v) * velocity;
    }
}

void Mixer::add_echo(std::vector<float>& voice, double delay_s, float feedback, float mix) {
    const size_t delay = size_t(delay_s * kSampleRate);
    // A zero delay, or one at least as long as the voice, leaves the voice unchanged.
    if (delay == 0 || delay >= voice.size()) return;
    std::vector<float> wet(voice.size(), 0.0f);
    for (size_t n = delay; n < voice.size(); ++n) {
        // Each echo feeds the next, so with feedback 0.5 the repeats come at 0.5, 0.25, 0.125 ...
        // of the dry signal, one delay apart.
        wet[n] = (voice[n - delay] + wet[n - delay]) * feedback;
    }
    for (size_t n = 0; n < voice.size(); ++n) voice[n] += wet[n] * mix;
}

void Mixer::mix_in(const Mixer& other, float level) {
    // Only the overlapping part is mixed; samples past the shorter buffer are untouched.
    const size_t count = std::min(samples_.size(), other.samples_.size());
    for (size_t n = 0; n < count; ++n) samples_[n] += other.samples_[n] * level;
}

void Mixer::master(double fade_in_s, double fade_out_s) {
    const size_t total = samples_.size();
    const size_t fade_in = std::min(total, size_t(fade_in_s * kSampleRate));
    const size_t fade_out = std::min(total, size_t(fade_out_s * kSampleRate));
    float peak = 0.0f;
    for (size_t n = 0; n < total; ++n) {
        // tanh with a drive of 1.2 rounds off peaks instead of clipping them and keeps every
        // sample within -1..1.
        float v = std::tanh(samples_[n] * 1.2f);
        if (n < fade_in) v *= float(n) / float(fade_in);
        // Fades are linear; the last fade_out samples fall from 1 to 1 / fade_out, and a zero fade
        // length leaves both conditions false.
        if (n + fade_out > total) v *= float(total - n) / float(fade_out);
        samples_[n] = v;
        peak = std::max(peak, std::fabs(v));
    }
    if (peak > 0.0f) {
        // The loudest sample is scaled to 0.89; an all-silent track has a peak of 0 and is left as
        // is.
        const float scale = 0.89f / peak;
        for (float& v : samples_) v *= scale;
    }
}

}  // namespace mediagen
