/*
 * Keeps one music file's state over a media backend and a clock that are handed in. play opens and
 * starts a file and, when it repeats, sets a restart time on that clock; repeat_step restarts the
 * file once that time has passed. pause stores the pending time negated, and resume moves it on by
 * the time spent paused. The free functions all forward to one process-wide player that is never
 * destroyed.
 */
#include "runtime/audio/music_player.h"

#include "runtime/audio/sdl_music_backend.h"
#include "runtime/core/last_error.h"
#include "runtime/core/timer.h"
#include "runtime/files/name_resolution.h"

namespace qnb {

MusicPlayer::MusicPlayer(std::unique_ptr<MusicBackend> backend, Clock clock, PauseClear clear_pause)
    : backend_(std::move(backend)), clock_(clock), clear_pause_(clear_pause) {}

// Never below 500 ms, so a 200 ms file still restarts only every 500 ms.
double MusicPlayer::interval() {
    double length = backend_->length_ms();
    return length >= 500.0 ? length : 500.0;
}

void MusicPlayer::play(const RtString& name, int repeat) {
    set_last_error(kErrSuccess);
    // Forgetting the last volume makes the set_volume(1.0) below always reach the backend.
    volume_ = -1.0;
    repeat_due_ = 0.0;
    stop();
    path_ = resolve_name(name, false);
    if (path_.length() == 0) {
        set_last_error(kErrNoSuchFile);
        return;
    }
    // A file the media layer rejects leaves no music open: nothing plays and the player
    // reports not playing, repeat or not.
    open_ = backend_->open(path_);
    if (open_) {
        // The length is only needed for repeating, and reading it can be slow.
        if (repeat != 0) repeat_due_ = clock_() + interval();
        backend_->seek_start();
        backend_->play();
    }
    // Every play starts at full volume, whatever was asked before.
    set_volume(1.0);
    if (clear_pause_ != nullptr) clear_pause_();
}

void MusicPlayer::stop() {
    volume_ = -1.0;
    repeat_due_ = 0.0;
    backend_->stop();
    backend_->close();
    open_ = false;
}

void MusicPlayer::pause(int flag) {
    if (!open_) return;
    if (flag != 0) {
        if (repeat_due_ > 0.0) {
            pause_started_ = clock_();
            repeat_due_ = -repeat_due_;
        }
        backend_->pause();
    } else {
        // Example: due at 10000 and paused at 4000 (stored as -10000), then resumed at 6000, the
        // restart moves to 12000. A second pause while already paused keeps the first pause time.
        if (repeat_due_ < 0.0) repeat_due_ = -repeat_due_ + (clock_() - pause_started_);
        backend_->resume();
    }
}

void MusicPlayer::set_volume(double volume) {
    // NaN never equals the stored value, so it always goes through and, with a file open, is sent
    // as 0.
    if (volume == volume_) return;
    volume_ = volume;
    if (open_) {
        double sent = volume * 1000.0;
        if (!(sent > 0.0)) sent = 0.0;  // also NaN
        if (sent > 1000.0) sent = 1000.0;
        backend_->set_volume(static_cast<int>(sent));
    }
}

int MusicPlayer::is_playing() {
    if (!open_) return 0;
    // A repeating file counts as playing even past its end; a paused repeating file has a negative
    // time and falls through to the backend.
    if (repeat_due_ > 0.0) return 1;
    return backend_->before_end() ? 1 : 0;
}

void MusicPlayer::repeat_step() {
    if (!open_ || repeat_due_ <= 0.0) return;
    double now = clock_();
    if (now < repeat_due_) return;
    // The next time counts from now, not from the old time, so a late step also delays every later
    // restart.
    repeat_due_ = now + interval();
    backend_->play();
    backend_->seek_start();
    backend_->play();
}

namespace {
// The player holds clear_runtime_pause, which reads this on every call, so a release registered
// after the player exists still takes effect.
MusicPlayer::PauseClear g_pause_release = nullptr;
void clear_runtime_pause() {
    if (g_pause_release != nullptr) g_pause_release();
}
}  // namespace

void set_music_pause_release(MusicPlayer::PauseClear release) { g_pause_release = release; }

MusicPlayer& music_player() {
    // Never destroyed: the mixer may already be closed when static objects go.
    static MusicPlayer* player =
        new MusicPlayer(std::make_unique<SdlMusicBackend>(), read_timer_ms, clear_runtime_pause);
    return *player;
}

void play_music(const RtString& name, int repeat) { music_player().play(name, repeat); }
void stop_music() { music_player().stop(); }
void pause_music(int flag) { music_player().pause(flag); }
void set_music_volume(double volume) { music_player().set_volume(volume); }
int is_music_playing() { return music_player().is_playing(); }
void music_repeat_step() { music_player().repeat_step(); }

}  // namespace qnb
