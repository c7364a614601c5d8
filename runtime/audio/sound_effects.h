// Sound effects: 4,096 numbered slots of WAV sounds, each with up to four voices so that a
// sound can overlap itself, played on the mixer's channels with pan and volume.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

struct SDL_Window;

namespace qnb {

inline constexpr int kSoundSlotCount = 4096;
inline constexpr int kMaxVoices = 4;

// Start-up: opens the shared mixer device (the silent dummy driver when there is no sound
// card). Without any device every sound command does nothing.
void start_sound(SDL_Window* window);
// The window after it was re-created; the mixer does not depend on it.
void set_sound_window(SDL_Window* window);
// Teardown: every voice stopped, every slot emptied, the device closed.
void release_sound();

// Loads a WAV file (disk, memory file or pack member) into a slot with 1..4 voices.
// last_error: 0, 3 (not loaded; the slot is then empty) or 7 (slot outside 0..4095).
void load_sound(const RtString& name, int slot, int voices);
// Plays a slot once; pan -1..1 (left..right), volume 0..1. Channel number slot * 256 +
// voice, -1 when nothing was played; a slot outside 0..4095 also sets last_error 7.
int play_sound(int slot, double pan, double volume);
// 1 while the channel's voice sounds. A channel of 0x100000 or more (or negative) gives 0
// and last_error 7.
int sound_playing(int channel);
// Stops and rewinds a voice; a voice index beyond the slot's voices stops all of them.
// Negative channels and channels naming no slot are ignored.
void stop_sound(int channel);
void stop_all_sounds();

// Bytes held by the slot table and the loaded sounds (for measurements).
size_t sound_memory_bytes();

}  // namespace qnb
