/*
 * Opens the process's one SDL_mixer device and keeps its format in file-level state for the
 * accessors. Opening tries the real driver first. If that fails, it forces SDL's dummy driver by
 * hint and tries once more. g_open makes repeat opens return at once, and closing clears it so the
 * next open repeats the whole sequence.
 */
#include "runtime/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "runtime/core/diagnostics.h"

namespace qnb {
namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;

bool g_open = false;
int g_rate = kRate;
int g_channels = 2;

bool try_open() {
    SDL_SetMainReady();  // main() is the program's own, not SDL's replacement entry
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

bool open_audio_device() {
    if (g_open) return true;
    if (!try_open()) {
        write_log("No audio device, using the silent dummy driver\n");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!try_open()) {
            write_log_format("Audio: %s\n", SDL_GetError());
            return false;
        }
    }
    Uint16 format = 0;
    // Mix_QuerySpec returns 0 when it cannot report a format; the requested rate and stereo are
    // assumed then.
    if (Mix_QuerySpec(&g_rate, &format, &g_channels) == 0) {
        g_rate = kRate;
        g_channels = 2;
    }
    g_open = true;
    return true;
}

void close_audio_device() {
    if (!g_open) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

bool audio_device_is_open() { return g_open; }
int audio_device_rate() { return g_rate; }
int audio_device_channels() { return g_channels; }

// 1,024 frames at 44,100 Hz give 1024 * 1000 / 44100 ≈ 23.2 ms. A rate of zero or less yields 0
// instead of dividing.
double audio_buffer_latency_ms() { return g_rate > 0 ? kBufferFrames * 1000.0 / g_rate : 0.0; }

}  // namespace qnb
