// Music figures: time from play_music to the first decoded samples in the mixer's output
// (with and without repeat, which also reads the file's length), and the process CPU time
// per second of playback while an MP3 plays. Runs on SDL's dummy driver unless
// SDL_AUDIODRIVER names another.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/audio/music_player.h"
#include "runtime/audio/sdl_audio_device.h"
#include "bench/first_output_watch.h"
#include "bench/process_figures.h"
#include "tests/audio/media_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
using qnb::bench::g_first_sound_ns;
using qnb::bench::watch_output;

// Milliseconds from play_music until the output carries the music (median of runs).
double time_to_first_samples(const std::string& file, int repeat) {
    double best[7];
    for (double& result : best) {
        // Stops the previous run's music and gives the output 60 ms to fall silent; only then is
        // the watch cleared, so that a run does not record the previous run's samples.
        qnb::stop_music();
        SDL_Delay(60);
        g_first_sound_ns.store(0);
        auto start = Clock::now();
        // The wait below ends once g_first_sound_ns is nonzero, so the value must be cleared to
        // zero before play_music is called.
        qnb::play_music(qnb::RtString(file), repeat);
        while (g_first_sound_ns.load() == 0) SDL_Delay(1);
        // The watch's value is compared with start's count since the steady clock's epoch, so both
        // must be nanosecond counts on that clock. Dividing by 1e6 turns the difference into
        // milliseconds.
        result = (g_first_sound_ns.load() - start.time_since_epoch().count()) / 1e6;
    }
    // With seven results sorted, index 3 has three on each side and is the median.
    std::sort(std::begin(best), std::end(best));
    return best[3];
}

}  // namespace

int main() {
    // The third argument would overwrite, but the call is made only when the variable is unset, so
    // a driver the user names is kept.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string short_file = "/tmp/bench_audio_music_10s.mp3";
    std::string long_file = "/tmp/bench_audio_music_240s.mp3";
    // Two fixtures whose lengths match their names and the report lines: 10 s and 240 s.
    if (!qnb::test::write_mp3_tone(short_file, 10.0, 440.0, 0.5) ||
        !qnb::test::write_mp3_tone(long_file, 240.0, 440.0, 0.5)) {
        std::fprintf(stderr, "cannot encode the MP3 fixtures\n");
        return 1;
    }
    if (!qnb::open_audio_device()) return 1;
    // The device is opened first. MIX_CHANNEL_POST attaches watch_output to the final mix rather
    // than to one channel, so music and sounds both reach it.
    Mix_RegisterEffect(MIX_CHANNEL_POST, watch_output, nullptr, nullptr);
    std::printf("audio driver: %s, %d Hz, %d channels, device buffer %.1f ms\n",
                SDL_GetCurrentAudioDriver(), qnb::audio_device_rate(), qnb::audio_device_channels(),
                qnb::audio_buffer_latency_ms());

    std::printf("play_music -> first samples, 10 s MP3, no repeat:   %7.1f ms (median of 7)\n",
                time_to_first_samples(short_file, 0));
    std::printf("play_music -> first samples, 240 s MP3, no repeat:  %7.1f ms (median of 7)\n",
                time_to_first_samples(long_file, 0));
    std::printf("play_music -> first samples, 240 s MP3, repeat:     %7.1f ms (median of 7; length read)\n",
                time_to_first_samples(long_file, 1));

    // Plays the 240 s file without repeat. 200 ms later decoding is under way, and only then is
    // the CPU baseline taken.
    qnb::play_music(qnb::RtString(long_file), 0);
    SDL_Delay(200);
    double cpu0 = qnb::bench::process_cpu_ms() / 1000.0;
    auto t0 = Clock::now();
    // Polls about 5 s, as a program's loop would. The wall time is measured rather than taken as
    // 500 × 10 ms, since a delay can run long.
    for (int i = 0; i < 500; ++i) {
        qnb::music_repeat_step();
        qnb::is_music_playing();
        SDL_Delay(10);
    }
    double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    double cpu = qnb::bench::process_cpu_ms() / 1000.0 - cpu0;
    // CPU seconds over wall seconds: ×1000 gives ms per second and ×100 gives percent. For
    // example, 0.05 s of CPU over 5 s is 10 ms/s, or 1 %.
    std::printf("CPU while an MP3 plays: %.1f ms per second of playback (%.2f %% of one core; "
                "%.1f s measured, polling every 10 ms)\n",
                cpu / wall * 1000.0, cpu / wall * 100.0, wall);
    qnb::stop_music();
    qnb::close_audio_device();
    std::remove(short_file.c_str());
    std::remove(long_file.c_str());
    return 0;
}
