// Music playback: one music file at a time, started, stopped, paused, resumed, its volume
// set, and optionally repeated on the runtime's clock (restarted whenever its length has
// elapsed, whether or not the media layer has reached its end).
#pragma once

#include <memory>

#include "runtime/core/rt_string.h"

namespace qnb {

// What the player needs from a media layer: open a file, play from the current position,
// seek to the start, stop, pause, resume, volume 0..1000, the length and whether the
// position is still below the end. Calls without an open file do nothing.
class MusicBackend {
public:
    virtual ~MusicBackend() = default;
    virtual bool open(const RtString& path) = 0;  // false: the file cannot be played
    virtual void close() = 0;
    virtual void play() = 0;
    virtual void seek_start() = 0;
    virtual void stop() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void set_volume(int volume) = 0;  // 0..1000
    virtual double length_ms() = 0;
    virtual bool before_end() = 0;
};

// The player's state and rules; the clock and the media layer are handed in so the rules
// can be checked on their own.
class MusicPlayer {
public:
    using Clock = double (*)();
    using PauseClear = void (*)();

    MusicPlayer(std::unique_ptr<MusicBackend> backend, Clock clock, PauseClear clear_pause);

    void play(const RtString& name, int repeat);
    void stop();
    void pause(int flag);
    void set_volume(double volume);
    int is_playing();
    // Restarts a repeating file once its time has come (called from the frame loop).
    void repeat_step();

    bool has_music() const { return open_; }
    double repeat_due() const { return repeat_due_; }
    MusicBackend& backend() { return *backend_; }

private:
    double interval();

    std::unique_ptr<MusicBackend> backend_;
    Clock clock_;
    PauseClear clear_pause_;
    bool open_ = false;       // a file is open
    double volume_ = -1.0;    // last volume sent, -1: not known
    double repeat_due_ = 0.0; // 0 none, > 0 restart time, < 0 paused (negated)
    double pause_started_ = 0.0;
    RtString path_;
};

// The process's player, on SDL_mixer and the runtime's timer.
MusicPlayer& music_player();
// What the process's player calls to lift the program's pause when music starts: the pause
// belongs to the frame above, which registers it as it starts (none: nothing to lift).
void set_music_pause_release(MusicPlayer::PauseClear release);

// Opens and starts a file (disk, memory file or pack member); last_error 0, or 3 when the
// name does not resolve. Every play starts at full volume.
void play_music(const RtString& name, int repeat);
void stop_music();
// Nonzero pauses, 0 resumes; a pause moves a repeating file's next restart by its length.
void pause_music(int flag);
// 0..1: a repeated value sends nothing; without music the value is only stored.
void set_music_volume(double volume);
// 0 without music; 1 while repeating; otherwise 1 while below its end (also when paused).
int is_music_playing();
// The frame loop's music-repeat check.
void music_repeat_step();

}  // namespace qnb
