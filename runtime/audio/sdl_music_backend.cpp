/*
 * Plays one music file at a time through the shared mixer device, loading it from disk or from an
 * in-memory file. The mixer's finished-music hook stamps a tick count on the audio thread.
 * before_end keeps reporting playback until that much buffer latency has passed, and
 * heard_position_ms subtracts the same latency. at_start_ decides whether play starts the file or
 * only resumes it: open and seek_start set it, and a successful play clears it.
 */
#include "runtime/audio/sdl_music_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <atomic>

#include "runtime/audio/sdl_audio_device.h"
#include "runtime/files/memory_file.h"

namespace qnb {
namespace {

// Set on the audio thread when the mixer finishes or halts the music.
std::atomic<uint64_t> g_finished_at{0};

void SDLCALL music_finished() { g_finished_at.store(SDL_GetTicks64()); }

}  // namespace

SdlMusicBackend::~SdlMusicBackend() { close(); }

bool SdlMusicBackend::open(const RtString& path) {
    close();
    if (!open_audio_device()) return false;
    // The hook belongs to the whole mixer, so it is installed on each open, and g_finished_at is
    // shared by every backend instance.
    Mix_HookMusicFinished(music_finished);
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (is_memory_file_name(path)) {
        if (!parse_memory_file_name(path, &data, &size) || size > INT32_MAX) return false;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        music_ = rw != nullptr ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    } else {
        music_ = Mix_LoadMUS(path.c_str());
    }
    length_ms_ = -1.0;
    at_start_ = true;
    return music_ != nullptr;
}

void SdlMusicBackend::close() {
    if (music_ == nullptr) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    at_start_ = false;
}

void SdlMusicBackend::play() {
    if (music_ == nullptr) return;
    // A paused mixer stays silent after Mix_PlayMusic until it is resumed.
    if (Mix_PausedMusic()) Mix_ResumeMusic();
    // The music is already sounding, or it was started earlier and has since been halted by stop
    // or by its end. Only open or seek_start re-arm a fresh start.
    if (Mix_PlayingMusic() || !at_start_) return;
    if (Mix_PlayMusic(music_, 0) == 0) {
        at_start_ = false;
        g_finished_at.store(0);
    }
}

void SdlMusicBackend::seek_start() {
    if (music_ == nullptr) return;
    // Seeking stops the music at the start; the next play starts it from there.
    Mix_HaltMusic();
    at_start_ = true;
}

void SdlMusicBackend::stop() {
    if (music_ != nullptr) Mix_HaltMusic();
}

void SdlMusicBackend::pause() {
    if (music_ != nullptr) Mix_PauseMusic();
}

void SdlMusicBackend::resume() {
    if (music_ != nullptr) Mix_ResumeMusic();
}

void SdlMusicBackend::set_volume(int volume) {
    if (music_ == nullptr) return;
    // Maps 0..1000 onto 0..MIX_MAX_VOLUME with rounding. With MIX_MAX_VOLUME at 128, 500 gives
    // (64000 + 500) / 1000 = 64.
    Mix_VolumeMusic((volume * MIX_MAX_VOLUME + 500) / 1000);
}

double SdlMusicBackend::length_ms() {
    if (music_ == nullptr) return 0.0;
    if (length_ms_ < 0.0) {
        double seconds = Mix_MusicDuration(music_);
        length_ms_ = seconds > 0.0 ? seconds * 1000.0 : 0.0;
    }
    return length_ms_;
}

bool SdlMusicBackend::before_end() {
    if (music_ == nullptr) return false;
    if (Mix_PlayingMusic()) return true;  // also while paused
    uint64_t finished = g_finished_at.load();
    // Zero means the music has not finished since the last play. With about 23 ms of buffer, this
    // stays true for 23 ms after the hook fired.
    return finished != 0 && SDL_GetTicks64() - finished < static_cast<uint64_t>(audio_buffer_latency_ms());
}

double SdlMusicBackend::heard_position_ms() {
    if (music_ == nullptr) return 0.0;
    double position = Mix_GetMusicPosition(music_) * 1000.0 - audio_buffer_latency_ms();
    return position > 0.0 ? position : 0.0;
}

}  // namespace qnb
