// Audio: music playback, sound effects and movies. Layer 6: uses core, files, gl, gfx2d
// (movie pictures) and input (keys that end a movie).
#pragma once

#include "runtime/audio/movie_player.h"     // play_movie
#include "runtime/audio/music_player.h"     // play_music, stop_music, pause_music, set_music_volume, is_music_playing
#include "runtime/audio/sdl_audio_device.h" // the shared mixer device (silent fallback without a sound card)
#include "runtime/audio/sound_effects.h"    // load_sound, play_sound, sound_playing, stop_sound, stop_all_sounds
