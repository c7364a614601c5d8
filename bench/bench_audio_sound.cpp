// Sound-effect figures: time from play_sound to its first samples in the mixer's output, and
// the memory of the 4,096-slot table empty and with every slot loaded. Runs on SDL's dummy
// driver unless SDL_AUDIODRIVER names another.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/first_output_watch.h"
#include "bench/process_figures.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/audio/sound_effects.h"

namespace {

using Clock = std::chrono::steady_clock;
using qnb::bench::g_first_sound_ns;
using qnb::bench::watch_output;

// Appends the low `bytes` bytes of v, least significant first, which is the little-endian order
// WAV fields use. For example, put(out, 0x1234, 2) appends 0x34 then 0x12.
void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// A mono 16-bit tone as a WAV file.
std::string write_wav(const std::string& path, int rate, double seconds) {
    std::vector<uint8_t> data;
    // One 16-bit sample per step. For example, 22,050 Hz × 0.25 s gives 5,512 samples, with
    // 5,512.5 truncated.
    for (int i = 0; i < int(rate * seconds); ++i) {
        // 12000 fits in int16. Converting through int16_t and then uint16_t keeps the
        // two's-complement bits of negative samples for put.
        put(data, uint16_t(int16_t(12000 * std::sin(2 * M_PI * 440.0 * i / rate))), 2);
    }
    std::vector<uint8_t> w;
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8-byte header: 4 for "WAVE", 8 + 16 for the
    // fmt chunk and 8 for the data header, which is 36, plus the samples.
    put(w, uint32_t(36 + data.size()), 4);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The fmt chunk: 16 bytes long, format 1 (PCM), 1 channel, the rate, the byte rate (rate × 2
    // bytes for one 16-bit channel), block align 2 and 16 bits per sample.
    put(w, 16, 4);
    put(w, 1, 2);
    put(w, 1, 2);
    put(w, uint32_t(rate), 4);
    put(w, uint32_t(rate * 2), 4);
    put(w, 2, 2);
    put(w, 16, 2);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put(w, uint32_t(data.size()), 4);
    w.insert(w.end(), data.begin(), data.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(w.data()), std::streamsize(w.size()));
    return path;
}

}  // namespace

int main() {
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Taken before start_sound, so the RSS growth reported at the end includes the audio device as
    // well as the loaded slots.
    long rss_before = qnb::bench::resident_kib();
    // The benchmark relies on start_sound to open the device and stops with status 1 when the
    // device is not open afterwards.
    qnb::start_sound(nullptr);
    if (!qnb::audio_device_is_open()) return 1;
    std::printf("audio driver: %s, %d Hz, device buffer %.1f ms\n", SDL_GetCurrentAudioDriver(),
                qnb::audio_device_rate(), qnb::audio_buffer_latency_ms());
    Mix_RegisterEffect(MIX_CHANNEL_POST, watch_output, nullptr, nullptr);

    std::string click = write_wav("/tmp/bench_audio_sound_click.wav", 22050, 0.25);
    // Loads the 0.25 s click into slot 0; the last argument matches the "4 voices" named in the
    // later report.
    qnb::load_sound(qnb::RtString(click.c_str()), 0, 4);
    std::vector<double> latencies;
    for (int i = 0; i < 25; ++i) {
        SDL_Delay(300);  // the previous play has ended: the output is silent again
        g_first_sound_ns.store(0);
        auto start = Clock::now();
        qnb::play_sound(0, 0.0, 1.0);
        while (g_first_sound_ns.load() == 0) SDL_Delay(0);
        latencies.push_back((g_first_sound_ns.load() - start.time_since_epoch().count()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    // With 25 sorted values, index 12 is the 13th and therefore the median.
    std::printf("play_sound -> first samples in the mix: median %.1f ms, min %.1f ms, max %.1f ms (25 plays)\n",
                latencies[latencies.size() / 2], latencies.front(), latencies.back());

    qnb::load_sound(qnb::RtString("/nonexistent.wav"), 0, 1);  // empties slot 0 again
    std::printf("slot table, all 4,096 empty: %zu bytes\n", qnb::sound_memory_bytes());
    std::string tiny = write_wav("/tmp/bench_audio_sound_tiny.wav", 22050, 0.05);
    auto t0 = Clock::now();
    // Loads all kSoundSlotCount slots with the same 50 ms file (22,050 × 0.05 gives 1,102
    // samples), timing the whole pass.
    for (int slot = 0; slot < qnb::kSoundSlotCount; ++slot) qnb::load_sound(qnb::RtString(tiny.c_str()), slot, 4);
    double load_ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("4,096 slots each loaded with a 50 ms 22,050 Hz mono WAV (4 voices): %zu bytes held "
                "(%.1f KiB per slot; process RSS +%ld KiB); loading all took %.0f ms\n",
                qnb::sound_memory_bytes(), qnb::sound_memory_bytes() / 4096.0 / 1024.0, qnb::bench::resident_kib() - rss_before,
                load_ms);
    qnb::release_sound();
    std::remove(click.c_str());
    std::remove(tiny.c_str());
    return 0;
}
