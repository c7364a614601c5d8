// The music player's media layer on SDL_mixer.
#pragma once

#include "runtime/audio/music_player.h"

typedef struct _Mix_Music Mix_Music;

namespace qnb {

class SdlMusicBackend final : public MusicBackend {
public:
    ~SdlMusicBackend() override;
    bool open(const RtString& path) override;
    void close() override;
    void play() override;
    void seek_start() override;
    void stop() override;
    void pause() override;
    void resume() override;
    void set_volume(int volume) override;
    // Read once per file: the mixer decodes a whole MP3 to answer.
    double length_ms() override;
    // The mixer finishes a file a buffer before it is heard; the end counts from then.
    bool before_end() override;

    // Playback position as heard (the mixer's position less its buffer), in ms.
    double heard_position_ms();

private:
    Mix_Music* music_ = nullptr;
    double length_ms_ = -1.0;  // -1: not read yet
    bool at_start_ = false;    // the next play starts the file from its beginning
};

}  // namespace qnb
