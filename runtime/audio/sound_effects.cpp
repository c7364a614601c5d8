// Sound slots on SDL_mixer: a slot's sample data is one Mix_Chunk in the device's format;
// its voices share that chunk and each plays on whatever mixer channel is free.
#include "runtime/audio/sound_effects.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/audio/sdl_audio_device.h"
#include "runtime/audio/sound_levels.h"
#include "runtime/audio/wav_reader.h"
#include "runtime/core/last_error.h"
#include "runtime/files/name_resolution.h"

namespace qnb {
namespace {

// Caps the converter's working buffer, which is the input bytes times len_mult, at 256 MiB.
constexpr size_t kMaxConversionBytes = size_t(256) << 20;

// Owns the converted samples. chunk points into them, so the bytes live exactly as long as this
// object.
struct LoadedSound {
    std::vector<uint8_t> samples;  // device format
    Mix_Chunk chunk{};
};

struct Voice {
    // May go stale once another voice reuses the channel; voice_playing checks channel_owner
    // before trusting it.
    int channel = -1;  // mixer channel of its last play
};

struct SoundSlot {
    RtString file_name;
    int voice_count = 0;
    int next_voice = 0;
    Voice voices[kMaxVoices];
    std::unique_ptr<LoadedSound> sound;
};

struct SoundDevice {
    bool open = false;
    std::vector<SoundSlot> slots;
    std::vector<int> channel_owner;  // channel -> slot * 256 + voice, -1 none
};

SoundDevice& device() {
    static SoundDevice d;
    return d;
}

// Packs slot and voice into one number: slot 3, voice 2 gives 770. Voices stay below 256 because
// kMaxVoices is 4.
int voice_id(int slot, int voice) { return slot * 256 + voice; }

bool voice_playing(int slot, int voice) {
    SoundDevice& d = device();
    int channel = d.slots[slot].voices[voice].channel;
    // A voice counts as playing only if three things hold: its channel is in range, channel_owner
    // still names this voice (another voice may have taken the channel since), and the mixer
    // reports the channel sounding.
    return channel >= 0 && channel < static_cast<int>(d.channel_owner.size()) &&
           d.channel_owner[channel] == voice_id(slot, voice) && Mix_Playing(channel) != 0;
}

void stop_voice(int slot, int voice) {
    if (voice_playing(slot, voice)) Mix_HaltChannel(device().slots[slot].voices[voice].channel);
    // Cleared even when the voice was already silent.
    device().slots[slot].voices[voice].channel = -1;
}

void empty_slot(int slot) {
    SoundSlot& s = device().slots[slot];
    for (int v = 0; v < s.voice_count; ++v) stop_voice(slot, v);
    if (s.sound) {
        // The audio thread must never see the chunk after its memory is gone.
        for (int c = 0; c < static_cast<int>(device().channel_owner.size()); ++c) {
            if (Mix_GetChunk(c) == &s.sound->chunk) Mix_HaltChannel(c);
        }
    }
    // Resetting drops the unique_ptr and so frees the samples, only after all their channels were
    // halted.
    s = SoundSlot{};
}

// A mixer channel that is silent now, adding channels when all of them sound.
int free_channel() {
    SoundDevice& d = device();
    int count = static_cast<int>(d.channel_owner.size());
    for (int c = 0; c < count; ++c) {
        if (Mix_Playing(c) == 0) return c;
    }
    // Doubles the channel count when every channel sounds. For example, 16 busy channels become 32
    // and channel 16 is returned, with the new entries unowned. If the mixer grants no more
    // channels, or the count was 0, the result is -1.
    int grown = Mix_AllocateChannels(count * 2);
    d.channel_owner.resize(grown, -1);
    return grown > count ? count : -1;
}

std::unique_ptr<LoadedSound> convert_for_device(const WavSound& wav) {
    std::vector<int16_t> pcm;
    if (!wav_to_s16(wav, pcm)) return nullptr;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Converts to the format the device actually opened with, not the requested one.
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) return nullptr;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(wav.channels),
                          static_cast<int>(wav.sample_rate), format, static_cast<Uint8>(channels),
                          rate) < 0) {
        return nullptr;
    }
    // The converter works in place in a buffer len_mult times the input; a tiny sample rate
    // makes that factor huge, so such files are refused instead of exhausting memory.
    size_t bytes = pcm.size() * sizeof(int16_t);
    size_t mult = cvt.len_mult > 0 ? static_cast<size_t>(cvt.len_mult) : 1;
    if (bytes > kMaxConversionBytes / mult) return nullptr;
    auto sound = std::make_unique<LoadedSound>();
    // SDL_ConvertAudio converts in place in cvt.buf, so the buffer must hold bytes times len_mult;
    // 64 bytes are added on top.
    sound->samples.resize(bytes * static_cast<size_t>(cvt.len_mult) + 64);
    if (bytes > 0) std::memcpy(sound->samples.data(), pcm.data(), bytes);
    cvt.buf = sound->samples.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
    // len_cvt is the converted length. Without conversion, the input is already in device format.
    int out_len = cvt.needed ? cvt.len_cvt : cvt.len;
    sound->samples.resize(static_cast<size_t>(out_len));
    sound->samples.shrink_to_fit();
    // allocated = 0 tells the mixer that the chunk does not own abuf.
    sound->chunk.allocated = 0;
    sound->chunk.abuf = sound->samples.data();
    sound->chunk.alen = static_cast<Uint32>(sound->samples.size());
    sound->chunk.volume = MIX_MAX_VOLUME;
    return sound;
}

bool slot_in_range(int slot) { return slot >= 0 && slot < kSoundSlotCount; }

}  // namespace

void start_sound(SDL_Window*) {
    SoundDevice& d = device();
    // The slots exist even when the device fails to open, so slot indexing stays valid.
    d.slots = std::vector<SoundSlot>(kSoundSlotCount);
    d.open = open_audio_device();
    if (d.open) {
        // Starts with 16 channels, which free_channel doubles on demand. channel_owner mirrors the
        // count the mixer actually granted.
        int channels = Mix_AllocateChannels(16);
        d.channel_owner.assign(static_cast<size_t>(channels), -1);
    }
}

void set_sound_window(SDL_Window*) {}

void release_sound() {
    SoundDevice& d = device();
    // All channels are halted before the slots are cleared, so no channel plays freed samples.
    if (d.open) Mix_HaltChannel(-1);
    d.slots.clear();
    d.channel_owner.clear();
    if (d.open) close_audio_device();
    d.open = false;
}

void load_sound(const RtString& name, int slot, int voices) {
    set_last_error(kErrSuccess);
    if (!slot_in_range(slot)) {
        set_last_error(kErrOutOfMemory);
        return;
    }
    SoundDevice& d = device();
    // Recreates the slot table after release_sound cleared it.
    if (d.slots.empty()) d.slots = std::vector<SoundSlot>(kSoundSlotCount);
    // The slot is emptied before reading, so a failed load leaves it empty rather than keeping the
    // old sound.
    empty_slot(slot);
    std::vector<uint8_t> bytes;
    if (!d.open || !read_whole_file(name, bytes)) {
        set_last_error(kErrNoSuchFile);
        return;
    }
    WavSound wav;
    std::unique_ptr<LoadedSound> sound;
    if (parse_wav(bytes.data(), bytes.size(), wav)) sound = convert_for_device(wav);
    if (!sound) {
        set_last_error(kErrNoSuchFile);
        return;
    }
    SoundSlot& s = d.slots[slot];
    s.sound = std::move(sound);
    s.file_name = name;
    // Clamped to 1..kMaxVoices: 0 gives 1 and 9 gives 4.
    s.voice_count = voices < 1 ? 1 : (voices > kMaxVoices ? kMaxVoices : voices);
    s.next_voice = 0;
}

int play_sound(int slot, double pan, double volume) {
    if (!slot_in_range(slot)) {
        // -1, not 0: channel 0 is a real voice (slot 0, voice 0) the program would then stop.
        set_last_error(kErrOutOfMemory);
        return -1;
    }
    SoundDevice& d = device();
    if (!d.open || d.slots.empty() || d.slots[slot].voice_count == 0) return -1;
    SoundSlot& s = d.slots[slot];
    VoiceChoice choice =
        choose_voice(s.next_voice, s.voice_count, [slot](int v) { return voice_playing(slot, v); });
    if (choice.voice < 0) return -1;
    // The next play tries this same voice first and moves on only if it still sounds.
    s.next_voice = choice.voice;
    if (choice.stop_first) stop_voice(slot, choice.voice);

    int channel = free_channel();
    if (channel < 0) return -1;
    StereoGain gain = play_gains(pan, volume);
    // Pan 0.5 at volume 1 gives a left gain of 10^-2.5 ≈ 0.0032 and a right gain of 1. The channel
    // volume becomes 128, with panning left round(0.8) = 1 and right 255. When loudest is 0, the
    // channel volume is 0 and the panning is left as it was.
    double loudest = std::max(gain.left, gain.right);
    // The louder side goes through the channel volume (7 bits), the balance through panning.
    Mix_Volume(channel, static_cast<int>(std::lround(loudest * MIX_MAX_VOLUME)));
    if (loudest > 0.0) {
        Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0 * gain.left / loudest)),
                       static_cast<Uint8>(std::lround(255.0 * gain.right / loudest)));
    }
    if (Mix_PlayChannel(channel, &s.sound->chunk, 0) < 0) return -1;
    // Ownership is recorded only after the play succeeded, so a failed play claims no channel.
    d.channel_owner[channel] = voice_id(slot, choice.voice);
    s.voices[choice.voice].channel = channel;
    return voice_id(slot, choice.voice);
}

int sound_playing(int channel) {
    // 0x100000 is 4096 * 256, one past the highest slot's numbers, so every smaller value divides
    // to a valid slot index.
    if (channel < 0 || channel >= 0x100000) {
        set_last_error(kErrOutOfMemory);
        return 0;
    }
    SoundDevice& d = device();
    int slot = channel / 256, voice = channel % 256;
    // An empty slot has voice_count 0, so it always answers 0.
    if (!d.open || d.slots.empty() || voice >= d.slots[slot].voice_count) return 0;
    return voice_playing(slot, voice) ? 1 : 0;
}

void stop_sound(int channel) {
    if (channel < 0 || channel >= 0x100000) return;
    SoundDevice& d = device();
    if (!d.open || d.slots.empty()) return;
    int slot = channel / 256, voice = channel % 256;
    SoundSlot& s = d.slots[slot];
    // A voice at or beyond the count stops every voice of the slot. For example, 260 is slot 1,
    // voice 4, which is beyond any count.
    if (voice < s.voice_count) {
        stop_voice(slot, voice);
    } else {
        for (int v = 0; v < s.voice_count; ++v) stop_voice(slot, v);
    }
}

void stop_all_sounds() {
    SoundDevice& d = device();
    if (!d.open) return;
    for (int slot = 0; slot < static_cast<int>(d.slots.size()); ++slot) {
        for (int v = 0; v < d.slots[slot].voice_count; ++v) stop_voice(slot, v);
    }
}

size_t sound_memory_bytes() {
    SoundDevice& d = device();
    // Counts reserved capacity rather than used size; names count their length only.
    size_t total = sizeof(SoundDevice) + d.slots.capacity() * sizeof(SoundSlot) +
                   d.channel_owner.capacity() * sizeof(int);
    for (const SoundSlot& s : d.slots) {
        if (s.sound) total += sizeof(LoadedSound) + s.sound->samples.capacity();
        total += s.file_name.length();
    }
    return total;
}

}  // namespace qnb
