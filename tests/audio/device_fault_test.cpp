// No audio device: when the system's audio cannot be opened the runtime goes on silently on
// SDL's dummy driver, so sounds load and play (and end) as they would with a device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio_fixtures.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/audio/sound_effects.h"
#include "runtime/core/last_error.h"
#include "runtime/files/memory_file.h"
#include "support/environment_changes.h"

namespace qnb {
namespace {

TEST(AudioDeviceFaults, AMissingDeviceFallsBackToSilentPlayback) {
    // A driver that does not exist stands for a machine without sound hardware.
    qnb::test::set_env("SDL_AUDIODRIVER", "qnb_no_such_audio_device");
    start_sound(nullptr);
    ASSERT_TRUE(audio_device_is_open()) << SDL_GetError();

    std::vector<uint8_t> tone = test::tone_wav(1, 22050, 0.2);
    load_sound(memory_file_name(tone.data(), tone.size()), 7, 1);
    EXPECT_EQ(last_error().code, 0u);
    int channel = play_sound(7, 0, 1);
    EXPECT_EQ(channel, 7 * 256);
    EXPECT_EQ(sound_playing(channel), 1);
    // Playback time still advances: the short sound ends by itself.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (sound_playing(channel) != 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(sound_playing(channel), 0);
    release_sound();
    close_audio_device();
    SDL_Quit();
}

}  // namespace
}  // namespace qnb
