// Notes when the mixer's output first carries a non-zero sample, for latency figures.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace qnb::bench {

inline std::atomic<int64_t> g_first_sound_ns{0};

// Post-mix effect (Mix_RegisterEffect on MIX_CHANNEL_POST).
inline void SDLCALL watch_output(int, void* stream, int len, void*) {
    if (g_first_sound_ns.load() != 0) return;
    auto* s = static_cast<int16_t*>(stream);
    for (int i = 0; i < len / 2; ++i) {
        if (s[i] != 0) {
            g_first_sound_ns.store(std::chrono::steady_clock::now().time_since_epoch().count());
            return;
        }
    }
}

}  // namespace qnb::bench
