/*
 * Renders the album's tracks from their styles. album_styles builds the thirteen TrackStyle
 * records once and hands out the same list on every call. compose_track seeds a Random from the
 * style, asks make_phrase for phrase A and then phrase B from that one generator, and then walks
 * the bars, writing drums, bass, pad, arpeggio and melody into five separate Mixers. Echo is added
 * to the lead and arpeggio alone before everything is mixed and mastered into one sample buffer.
 * Since every random choice comes from the one seeded generator in a fixed order, the same style
 * and length always give the same samples.
 */
#include "composer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mediagen {

namespace {

// Each scale lists the semitone offsets of degrees 0 to 6; degree_to_midi indexes it with a value
// already folded into that range.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kDorian[7] = {0, 2, 3, 5, 7, 9, 10};
constexpr int kMixolydian[7] = {0, 2, 4, 5, 7, 9, 10};
constexpr int kHarmonicMinor[7] = {0, 2, 3, 5, 7, 8, 11};

// Small deterministic generator (SplitMix32-like), so the album is the same on every build.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    // The state moves by a fixed step on each call and the output is a mix of that state, so a
    // seed always yields the same sequence.
    uint32_t next() {
        state_ += 0x9E3779B9u;
        uint32_t z = state_;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        return z ^ (z >> 16);
    }
    // n must be positive, since it is used as a modulus. chance(30) is true for 30 of the 100
    // values that below(100) can return.
    int below(int n) { return int(next() % uint32_t(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint32_t state_;
};

// Floor division by 7 also works for negative degrees. For -1, octave is -((6+1)/7) = -1 and index
// is 6, so the note is base - 12 + scale[6]. For 9, octave is 1 and index is 2.
int degree_to_midi(const TrackStyle& s, int degree, int base) {
    int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    int index = degree - octave * 7;
    return base + 12 * octave + s.scale[index];
}

// step counts from the start of the four-bar phrase, so step / steps_per_bar gives the phrase bar
// that the note belongs to.
struct MelodyNote {
    int step;    // sixteenth within the phrase
    int length;  // in sixteenths
    int degree;  // scale degree relative to the lead's tonic
};

// Rhythm cells for one bar of four beats (positions and lengths in sixteenths).
const std::vector<std::vector<std::pair<int, int>>>& rhythm_cells() {
    // The cells are laid out for 16 sixteenths. In a three-beat bar of 12 steps, make_phrase skips
    // positions from 12 on and shortens lengths that would cross the bar's end.
    static const std::vector<std::vector<std::pair<int, int>>> cells = {
        {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
        {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
        {{0, 6}, {6, 2}, {8, 8}},
        {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
        {{0, 2}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
        {{2, 2}, {4, 4}, {10, 2}, {12, 4}},
        {{0, 8}, {8, 4}, {12, 4}},
    };
    return cells;
}

// One four-bar phrase: bars 1-2 are the motif, bars 3-4 answer it and come to rest.
std::vector<MelodyNote> make_phrase(const TrackStyle& s, Random& rng, int first_bar) {
    const int steps_per_bar = s.beats_per_bar * 4;
    const auto& cells = rhythm_cells();
    std::vector<MelodyNote> phrase;
    // The tune starts on the first chord's root, one octave above the lead's tonic: chord degrees
    // 0 to 6 give 7 to 13.
    int degree = 7 + s.chords[size_t(first_bar) % s.chords.size()] % 7;
    std::vector<MelodyNote> motif;
    for (int bar = 0; bar < 2; ++bar) {
        // Each of the two motif bars draws its own cell, so this call uses the generator once per
        // bar.
        const auto& cell = cells[size_t(rng.below(int(cells.size())))];
        const int chord = s.chords[size_t(first_bar + bar) % s.chords.size()];
        for (auto [pos, len] : cell) {
            if (pos >= steps_per_bar) continue;
            len = std::min(len, steps_per_bar - pos);
            if (pos % 4 == 0) {
                // On the beat: the chord tone nearest to where the tune is.
                int best = degree;
                int best_distance = 99;
                for (int tone : {chord, chord + 2, chord + 4, chord + 7, chord + 9, chord + 11}) {
                    // Up to one step of random penalty lets a slightly farther tone win sometimes.
                    // With degree 9 and chord 3, the tones are 3, 5, 7, 10, 12 and 14; 3 is out of
                    // range. If 10 draws the penalty (2) and 7 does not (2), 7 wins because it
                    // came first and the test is strict. If no tone is in range, the degree stays
                    // where it is.
                    int distance = std::abs(tone - degree) + (rng.chance(30) ? 1 : 0);
                    if (distance < best_distance && tone >= 4 && tone <= 16) {
                        best = tone;
                        best_distance = distance;
                    }
                }
                degree = best;
            } else {
                // Between beats the tune walks by one or two degrees, with single steps drawn
                // twice as often, and stays within 4 to 16.
                static const int steps[] = {-2, -1, -1, 1, 1, 2};
                degree = std::clamp(degree + steps[rng.below(6)], 4, 16);
            }
            motif.push_back({bar * steps_per_bar + pos, len, degree});
        }
    }
    phrase = motif;
    // Answer: the motif again, moved to the chords of bars 3-4, ending long on the chord root.
    const int shift = (s.chords[size_t(first_bar + 2) % s.chords.size()] -
                       s.chords[size_t(first_bar) % s.chords.size()]) % 7;
    // shift is the move between the chord roots of bars 1 and 3. C++ % keeps the sign of the left
    // side, so it can be negative. For chords {0, 5, 3, 4}, it is (3 - 0) % 7 = 3.
    for (size_t n = 0; n < motif.size(); ++n) {
        MelodyNote note = motif[n];
        note.step += 2 * steps_per_bar;
        // Each copied note takes the shift with a fifty-fifty chance, so the answer is part copy
        // and part transposition.
        note.degree = std::clamp(note.degree + (rng.chance(50) ? shift : 0), 4, 16);
        phrase.push_back(note);
    }
    const int last_chord = s.chords[size_t(first_bar + 3) % s.chords.size()];
    // This clears the second half of the last bar for the closing note. At 16 steps per bar, notes
    // starting at step 56 or later are dropped.
    while (!phrase.empty() && phrase.back().step >= 3 * steps_per_bar + steps_per_bar / 2) {
        phrase.pop_back();
    }
    int rest_degree = 7 + last_chord % 7;
    // The closing note starts two steps before the last half-bar and runs to the end of the
    // phrase: step 54 with length 10 for 16-step bars, or step 40 with length 8 for 12-step bars.
    phrase.push_back({3 * steps_per_bar + steps_per_bar / 2 - 2, steps_per_bar / 2 + 2, rest_degree});
    return phrase;
}

// The text repeats cyclically to fill steps, and any text longer than steps is cut. An empty text
// gives no hits.
std::vector<bool> pattern_of(const char* text, int steps) {
    std::vector<bool> hits(size_t(steps), false);
    const size_t n = std::strlen(text);
    for (int k = 0; k < steps; ++k) hits[size_t(k)] = n > 0 && text[size_t(k) % n] == 'x';
    return hits;
}

}  // namespace

const std::vector<TrackStyle>& album_styles() {
    // Voices shared by several tracks, varied per track below.
    static const std::vector<TrackStyle> styles = [] {
        Instrument saw_lead{Wave::Saw, 0.01f, 0.15f, 0.6f, 0.12f, 3200.0f, 8.0f, 12.0f, 0.22f};
        Instrument square_lead{Wave::Square, 0.005f, 0.08f, 0.55f, 0.06f, 5000.0f, 0.0f, 0.0f, 0.18f};
        Instrument soft_lead{Wave::Triangle, 0.03f, 0.2f, 0.7f, 0.3f, 6000.0f, 4.0f, 18.0f, 0.35f};
        Instrument pulse_lead{Wave::Pulse25, 0.005f, 0.1f, 0.5f, 0.08f, 4500.0f, 0.0f, 6.0f, 0.17f};
        Instrument sub_bass{Wave::Square, 0.005f, 0.12f, 0.5f, 0.05f, 600.0f, 0.0f, 0.0f, 0.45f};
        Instrument saw_bass{Wave::Saw, 0.005f, 0.2f, 0.4f, 0.05f, 900.0f, 6.0f, 0.0f, 0.42f};
        Instrument round_bass{Wave::Triangle, 0.01f, 0.3f, 0.6f, 0.1f, 2000.0f, 0.0f, 0.0f, 0.6f};
        Instrument warm_pad{Wave::Saw, 0.4f, 0.5f, 0.6f, 0.6f, 1200.0f, 14.0f, 0.0f, 0.09f};
        Instrument glass_pad{Wave::Triangle, 0.3f, 0.4f, 0.7f, 0.8f, 5000.0f, 7.0f, 0.0f, 0.12f};
        Instrument chip_arp{Wave::Pulse25, 0.002f, 0.06f, 0.3f, 0.03f, 6000.0f, 0.0f, 0.0f, 0.09f};
        Instrument bell_arp{Wave::Sine, 0.002f, 0.25f, 0.1f, 0.2f, 8000.0f, 0.0f, 0.0f, 0.16f};

        // Each entry follows TrackStyle's field order: root, scale, bpm, beats per bar, seconds,
        // chords, the four voices, with_arp, kick, snare, hat, bass line, swing and seed. The
        // waltz uses 12-character patterns to match its 12 steps.
        std::vector<TrackStyle> s;
        // 1: driving electro in A minor.
        s.push_back({45, kMinor, 124, 4, 78, {0, 5, 3, 4}, saw_lead, saw_bass, warm_pad, chip_arp, true,
                     "x...x...x...x...", "....x.......x...", "..x...x...x...x.", BassLine::Octaves, 0.0f, 101});
        // 2: unhurried, glassy, E flat major.
        s.push_back({39, kMajor, 96, 4, 92, {0, 3, 5, 4}, soft_lead, round_bass, glass_pad, bell_arp, true,
                     "x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", BassLine::Long, 0.12f, 202});
        // 3: bright chip tune in D dorian.
        s.push_back({38, kDorian, 132, 4, 72, {0, 3, 0, 6}, square_lead, sub_bass, glass_pad, chip_arp, true,
                     "x.....x...x.....", "....x.......x..x", "xxxxxxxxxxxxxxxx", BassLine::Eighths, 0.0f, 303});
        // 4: slow and spacious, F sharp minor.
        s.push_back({42, kMinor, 80, 4, 104, {0, 5, 2, 6}, soft_lead, round_bass, warm_pad, bell_arp, true,
                     "x.......x.......", "........x.......", "....x.......x...", BassLine::Long, 0.0f, 404});
        // 5: a waltz in G major.
        s.push_back({43, kMajor, 150, 3, 84, {0, 4, 0, 3, 1, 4}, pulse_lead, round_bass, glass_pad, chip_arp, false,
                     "x...........", "....x...x...", "x.x.x.x.x.x.", BassLine::Waltz, 0.0f, 505});
        // 6: funky C mixolydian.
        s.push_back({36, kMixolydian, 110, 4, 88, {0, 6, 3, 0}, pulse_lead, saw_bass, warm_pad, chip_arp, false,
                     "x..x..x...x.....", "....x.......x...", "x.xxx.xxx.xxx.xx", BassLine::Funk, 0.18f, 606});
        // 7: fast arpeggios in B minor.
        s.push_back({47, kMinor, 140, 4, 66, {0, 5, 6, 4}, saw_lead, sub_bass, warm_pad, chip_arp, true,
                     "x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", BassLine::Eighths, 0.0f, 707});
        // 8: cheerful chip in E major.
        s.push_back({40, kMajor, 118, 4, 76, {0, 4, 5, 3}, square_lead, sub_bass, glass_pad, chip_arp, true,
                     "x.......x.x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", BassLine::Octaves, 0.0f, 808});
        // 9: dark C sharp harmonic minor.
        s.push_back({37, kHarmonicMinor, 100, 4, 96, {0, 5, 3, 4}, saw_lead, saw_bass, warm_pad, bell_arp, true,
                     "x.....x.x.......", "....x.......x...", "..x...x...x...x.", BassLine::Funk, 0.0f, 909});
        // 10: rainy A flat major.
        s.push_back({44, kMajor, 88, 4, 110, {0, 5, 3, 4, 0, 5, 1, 4}, soft_lead, round_bass, glass_pad, bell_arp, true,
                     "x.........x.....", "....x.......x...", "x.x.x.x.x.x.x.x.", BassLine::Long, 0.1f, 1010});
        // 11: drums first, D minor.
        s.push_back({38, kMinor, 128, 4, 70, {0, 0, 5, 6}, pulse_lead, saw_bass, warm_pad, chip_arp, false,
                     "x..x..x.x..x..x.", "....x..x....x.xx", "xxxxxxxxxxxxxxxx", BassLine::Octaves, 0.0f, 1111});
        // 12: B flat major, mid tempo.
        s.push_back({46, kMajor, 112, 4, 90, {0, 2, 3, 4}, square_lead, round_bass, warm_pad, chip_arp, true,
                     "x...x...x...x...", "....x.......x...", "..x...x...x...x.", BassLine::Eighths, 0.08f, 1212});
        // 13: the farewell, G minor.
        s.push_back({43, kMinor, 90, 4, 116, {0, 3, 4, 0, 5, 3, 4, 4}, soft_lead, round_bass, warm_pad, bell_arp, true,
                     "x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", BassLine::Long, 0.0f, 1313});
        return s;
    }();
    return styles;
}

std::vector<float> compose_track(const TrackStyle& s, double seconds) {
    Random rng(s.seed);
    const int steps_per_bar = s.beats_per_bar * 4;
    // At 124 bpm a step is 60 / 124 / 4, about 0.121 s, and a 16-step bar is about 1.935 s.
    // Seventy-eight seconds then gives int(40.3) = 40 bars.
    const double step_s = 60.0 / s.bpm / 4.0;
    const double bar_s = step_s * steps_per_bar;
    const int bars = std::max(1, int(seconds / bar_s));
    // Tracks under 12 bars get no intro, outro or breakdown, and stay in section 0 throughout.
    const bool short_track = bars < 12;
    const int bass_base = s.root_midi;
    const int lead_base = s.root_midi + 12;

    Mixer drums(seconds), bass(seconds), pad(seconds), lead(seconds), arp(seconds);
    const auto kick = pattern_of(s.kick, steps_per_bar);
    const auto snare = pattern_of(s.snare, steps_per_bar);
    const auto hat = pattern_of(s.hat, steps_per_bar);

    // Odd sixteenths are pushed late by swing times a step: with swing 0.12, by 12 percent of a
    // step.
    auto step_time = [&](int bar, int step) {
        double t = bar * bar_s + step * step_s;
        if (step % 2 == 1) t += s.swing * step_s;
        return t;
    };

    // Two phrases, A and B, each four bars; sections of eight bars alternate A and B, with a
    // quieter breakdown every third section.
    std::vector<MelodyNote> phrase_a = make_phrase(s, rng, 0);
    // Phrase B must be made after A, because both draw from the same generator and swapping them
    // would change every later note.
    std::vector<MelodyNote> phrase_b = make_phrase(s, rng, 4);

    for (int bar = 0; bar < bars; ++bar) {
        // For long tracks, bars 0 to 3 are the intro and sections of eight bars follow. Bars 4 to
        // 11 form section 0 and bars 12 to 19 section 1, and bars 20 to 27 form section 2, the
        // first breakdown. Fills fall on bars 11, 19, 27 and so on.
        const bool intro = !short_track && bar < 4;
        const bool outro = !short_track && bar >= bars - 2;
        const int section = short_track ? 0 : (bar - 4) / 8;
        const bool breakdown = !intro && !outro && section % 3 == 2;
        const bool fill = !intro && (bar - 4) % 8 == 7;
        const int chord = s.chords[size_t(bar) % s.chords.size()];

        // Drums.
        for (int step = 0; step < steps_per_bar; ++step) {
            const double t = step_time(bar, step);
            const bool last_beat = step >= steps_per_bar - 4;
            // The kick drops out in breakdowns, in the first two intro bars and in the outro.
            if (kick[size_t(step)] && !breakdown && !(intro && bar < 2) && !outro) drums.drum(Drum::Kick, t, 1.0f);
            if (fill && last_beat) {
                // The fill's snare grows over the bar's last four sixteenths, from 0.45 to 0.57,
                // 0.69 and 0.81.
                drums.drum(Drum::Snare, t, 0.45f + 0.12f * float(step % 4));
            } else if (snare[size_t(step)] && !intro && !outro) {
                // Funk tracks swap the snare for a clap on steps 4 and 12.
                drums.drum(step % 8 == 4 && s.bass_line == BassLine::Funk ? Drum::Clap : Drum::Snare, t, 0.8f);
            }
            if (hat[size_t(step)] && !outro) drums.drum(Drum::Hat, t, step % 4 == 0 ? 0.7f : 0.45f);
        }
        if (!intro && !outro && bar % 4 == 0) drums.drum(Drum::OpenHat, step_time(bar, steps_per_bar - 2), 0.5f);

        // Bass.
        const int root = degree_to_midi(s, chord, bass_base);
        const int fifth = degree_to_midi(s, chord + 4, bass_base);
        auto bass_note = [&](int step, int length, int midi, float velocity) {
            bass.note(s.bass, step_time(bar, step), length * step_s * 0.9, midi, velocity);
        };
        // In a breakdown the bass plays only on even bars.
        if (!breakdown || bar % 2 == 0) {
            switch (s.bass_line) {
                case BassLine::Eighths:
                    for (int step = 0; step < steps_per_bar; step += 2) bass_note(step, 2, root, step % 4 == 0 ? 1.0f : 0.75f);
                    break;
                case BassLine::Octaves:
                    for (int step = 0; step < steps_per_bar; step += 2) bass_note(step, 2, step % 4 == 0 ? root : root + 12, 0.9f);
                    break;
                case BassLine::Funk:
                    bass_note(0, 3, root, 1.0f);
                    bass_note(3, 1, root, 0.7f);
                    bass_note(6, 2, fifth, 0.85f);
                    bass_note(8, 2, root, 1.0f);
                    bass_note(10, 1, root + 12, 0.8f);
                    bass_note(11, 2, root, 0.7f);
                    // The last note alternates between the fifth an octave down on even bars and
                    // the fifth itself on odd bars.
                    bass_note(14, 2, fifth - 12 + 12 * (bar % 2), 0.8f);
                    break;
                case BassLine::Long:
                    // With 16 steps the root holds for 10 steps, then a 6-step note starts at step
                    // 10.
                    bass_note(0, steps_per_bar / 2 + 2, root, 1.0f);
                    bass_note(steps_per_bar / 2 + 2, steps_per_bar / 2 - 2, bar % 2 ? fifth : root, 0.8f);
                    break;
                case BassLine::Waltz:
                    // Three notes of 4 steps fill a 12-step waltz bar.
                    bass_note(0, 4, root, 1.0f);
                    bass_note(4, 4, fifth, 0.6f);
                    bass_note(8, 4, fifth, 0.6f);
                    break;
            }
        }

        // Pad: the bar's chord, held.
        for (int tone : {chord, chord + 2, chord + 4}) {
            // The triad stacks degrees 0, 2 and 4 above the chord root, held for 95 percent of the
            // bar so neighbouring bars do not blur.
            pad.note(s.pad, bar * bar_s, bar_s * 0.95, degree_to_midi(s, tone, lead_base), 0.8f);
        }

        // Arpeggio: chord tones climbing in sixteenths (breakdowns always have it).
        if ((s.with_arp && !intro) || breakdown) {
            const int tones[4] = {chord, chord + 2, chord + 4, chord + 7};
            for (int step = 0; step < steps_per_bar; ++step) {
                // Adding bar to step rotates the starting tone by one each bar.
                int tone = tones[(step + bar) % 4];
                arp.note(s.arp, step_time(bar, step), step_s * 0.8, degree_to_midi(s, tone, lead_base + 12),
                         step % 4 == 0 ? 0.9f : 0.6f);
            }
        }

        // Melody: phrase A or B, four bars each; none in the intro, outro and breakdowns.
        if (!intro && !outro && !breakdown) {
            // In short tracks in_section is the bar itself, so bars 0 to 3 play phrase A and every
            // later bar plays phrase B.
            const int in_section = short_track ? bar : (bar - 4) % 8;
            const auto& phrase = in_section < 4 ? phrase_a : phrase_b;
            const int phrase_bar = in_section % 4;
            for (const MelodyNote& note : phrase) {
                // Only the notes of the phrase's current bar are played, placed at their step
                // within this bar.
                if (note.step / steps_per_bar != phrase_bar) continue;
                int degree = note.degree;
                // Every other section the tune goes up a third, so repeats do not sound copied.
                if (section % 2 == 1 && note.step % 4 != 0) degree += 2;
                lead.note(s.lead, step_time(bar, note.step % steps_per_bar), note.length * step_s * 0.92,
                          degree_to_midi(s, degree, lead_base), 0.9f);
            }
        }
    }

    // Echo goes on the lead and the arpeggio only, before mixing, so drums, bass and pad stay dry.
    Mixer::add_echo(lead.samples(), step_s * 3, 0.35f, 0.5f);
    Mixer::add_echo(arp.samples(), step_s * 2, 0.3f, 0.4f);
    Mixer out(seconds);
    out.mix_in(drums, 0.9f);
    out.mix_in(bass, 0.8f);
    out.mix_in(pad, 0.7f);
    out.mix_in(arp, 0.6f);
    out.mix_in(lead, 0.85f);
    out.master(short_track ? 0.02 : 0.5, short_track ? 0.1 : 3.0);
    return std::move(out.samples());
}

}  // namespace mediagen
