// Music: the player's rules against a recording media layer and a hand-moved clock, then the
// real mixer on SDL's dummy driver (timing) and disk driver (what was heard).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "media_fixtures.h"
#include "runtime/audio/music_player.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/audio/sdl_music_backend.h"
#include "runtime/core/last_error.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/files/pack_archive.h"
#include "runtime/frame/pause_events.h"

namespace qnb {
namespace {

// Hand-moved clock handed to the player in place of a real one. The tests advance it in the same
// unit as the backend's length_ms.
double g_now = 0.0;
double manual_clock() { return g_now; }
// Counts calls to the pause-clearing callback given to the player; play is expected to call it
// once per play.
int g_pause_clears = 0;
void count_pause_clear() { ++g_pause_clears; }

// Records every command the player sends.
class RecordingBackend final : public MusicBackend {
public:
    // Every backend command, in order, except volumes, which are logged separately in volumes.
    std::vector<std::string> calls;
    std::vector<int> volumes;
    // opens, length and below_end set what open, length_ms and before_end answer, so a test can
    // fake a rejected file, a file length or a file played to its end.
    bool opens = true;
    double length = 1000.0;
    bool below_end = true;
    int length_reads = 0;

    bool open(const RtString& path) override { calls.push_back("open " + path.str()); return opens; }
    void close() override { calls.push_back("close"); }
    void play() override { calls.push_back("play"); }
    void seek_start() override { calls.push_back("seek"); }
    void stop() override { calls.push_back("stop"); }
    void pause() override { calls.push_back("pause"); }
    void resume() override { calls.push_back("resume"); }
    void set_volume(int v) override { volumes.push_back(v); }
    double length_ms() override { ++length_reads; return length; }
    bool before_end() override { return below_end; }
};

class MusicRules : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = 1000.0;
        g_pause_clears = 0;
        file = test::write_temp("rules.mp3", {1, 2, 3});
        auto b = std::make_unique<RecordingBackend>();
        backend = b.get();
        // The player owns the backend. The raw pointer kept in backend stays valid only while
        // player lives.
        player = std::make_unique<MusicPlayer>(std::move(b), manual_clock, count_pause_clear);
    }
    // Restarts (play, seek, play) seen since the last call.
    int restarts() {
        int n = 0;
        // Counts every window of three consecutive calls matching play, seek, play. The log is
        // then cleared, so the next count sees only newer calls.
        for (size_t i = 0; i + 2 < backend->calls.size(); ++i) {
            n += backend->calls[i] == "play" && backend->calls[i + 1] == "seek" && backend->calls[i + 2] == "play";
        }
        backend->calls.clear();
        return n;
    }
    void run_clock_until(double end, double step = 10.0) {
        // repeat_step runs once at each clock value below end, in steps of step, mimicking one
        // call per frame.
        for (; g_now < end; g_now += step) player->repeat_step();
    }

    std::string file;
    RecordingBackend* backend = nullptr;
    std::unique_ptr<MusicPlayer> player;
};

TEST_F(MusicRules, EveryPlayStartsAtFullVolumeAndRepeatedVolumesSendNothing) {
    // With no music open the volume is only stored. The play below still sends 1000, not the
    // stored 500.
    player->set_volume(0.5);
    EXPECT_TRUE(backend->volumes.empty()) << "no music: only stored";
    player->play(RtString(file), 0);
    EXPECT_EQ(backend->volumes, std::vector<int>({1000}));
    player->set_volume(0.5);
    player->set_volume(0.5);
    player->set_volume(0.2999);
    player->set_volume(7.0);
    // The expected list shows the conversion: the volume is scaled to thousandths and truncated
    // (0.2999 gives 299, not 300). Values above 1 are capped at 1000. The second identical 0.5
    // sends nothing.
    EXPECT_EQ(backend->volumes, std::vector<int>({1000, 500, 299, 1000}));
    player->play(RtString(file), 0);
    EXPECT_EQ(backend->volumes.back(), 1000);
    EXPECT_EQ(backend->length_reads, 0) << "a file that does not repeat needs no length";
    EXPECT_EQ(g_pause_clears, 2) << "play_music clears the runtime's pause state";
}

// The expected interval is the file length, but lengths under 500 (300 and 0) use 500. The same
// player is reused for every row, so each play must reset the previous row's schedule.
TEST_F(MusicRules, RepeatRestartsOnTheClock) {
    struct Case {
        double length;
        double interval;
    } cases[] = {{1000.0, 1000.0}, {300.0, 500.0}, {500.0, 500.0}, {0.0, 500.0}};
    for (const Case& c : cases) {
        backend->length = c.length;
        player->play(RtString(file), 1);
        double start = g_now;
        backend->calls.clear();
        // Stepping 1 ms at a time up to 1 ms before the first due time must give no restart.
        // Stepping up to just past three intervals must give exactly three.
        EXPECT_EQ(player->repeat_due(), start + c.interval);
        run_clock_until(start + c.interval - 1.0, 1.0);
        EXPECT_EQ(restarts(), 0) << "length " << c.length;
        run_clock_until(start + 3 * c.interval + 0.5, 1.0);
        EXPECT_EQ(restarts(), 3) << "length " << c.length;
        backend->below_end = false;
        EXPECT_EQ(player->is_playing(), 1) << "a repeating file counts as playing all the time";
        backend->below_end = true;
    }
}

// Pausing 400 ms after play stores the due time negated, which keeps its value while marking it
// paused. Resuming after a 10,000 ms pause adds those 10,000 ms.
TEST_F(MusicRules, APauseMovesTheNextRestartByItsLength) {
    player->play(RtString(file), 1);
    double due = player->repeat_due();
    g_now += 400.0;
    player->pause(1);
    EXPECT_EQ(player->repeat_due(), -due);
    g_now += 10000.0;
    // Even with the clock far past the due time, a paused player must not restart.
    player->repeat_step();
    EXPECT_EQ(restarts(), 0) << "no restart while paused";
    player->pause(0);
    EXPECT_EQ(player->repeat_due(), due + 10000.0);
    // Resuming what is not paused changes nothing.
    player->pause(0);
    EXPECT_EQ(player->repeat_due(), due + 10000.0);
}

TEST_F(MusicRules, PlayingStateAndFailures) {
    EXPECT_EQ(player->is_playing(), 0) << "no music";
    player->pause(1);
    EXPECT_TRUE(backend->calls.empty()) << "pause without music sends nothing";

    player->play(RtString(file), 0);
    EXPECT_EQ(last_error().code, 0u);
    player->pause(1);
    EXPECT_EQ(player->is_playing(), 1) << "paused below its end";
    backend->below_end = false;
    EXPECT_EQ(player->is_playing(), 0) << "played to its end";
    backend->below_end = true;

    backend->calls.clear();
    // A missing file reports error 3. The previous music is still stopped and closed, so it cannot
    // keep sounding after a failed play.
    player->play(RtString("no/such/music.mp3"), 1);
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(player->is_playing(), 0);
    EXPECT_EQ(backend->calls, std::vector<std::string>({"stop", "close"})) << "the old music is stopped first";

    // A file that exists but is refused by open leaves error 0. Nothing plays, and repeat_due is
    // 0, so no restarts are scheduled.
    backend->opens = false;  // a file the media layer rejects
    player->play(RtString(file), 1);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(player->is_playing(), 0) << "nothing plays, even when asked to repeat";
    EXPECT_EQ(player->repeat_due(), 0.0);

    backend->opens = true;
    player->play(RtString(file), 1);
    // stop also clears the repeat schedule, even though play asked to repeat.
    player->stop();
    EXPECT_EQ(player->is_playing(), 0);
    EXPECT_EQ(player->repeat_due(), 0.0);
}

// ---- The real mixer ----

class MusicMixer : public ::testing::Test {
protected:
    void SetUp() override {
        // The tones are made with FFmpeg's MP3 muxer and encoder; a build of FFmpeg with only
        // the decoders the runtime needs (the Windows one) cannot make them.
        if (av_guess_format("mp3", nullptr, nullptr) == nullptr || avcodec_find_encoder(AV_CODEC_ID_MP3) == nullptr) {
            GTEST_SKIP() << "this FFmpeg has no MP3 encoder to make the test tones";
        }
    }
    // SDL_Quit after closing everything makes the next test start SDL afresh, with the driver
    // chosen by its own fixture call.
    void TearDown() override {
        stop_music();
        close_audio_device();
        SDL_Quit();
    }
    static std::string mp3(const std::string& name, double seconds, double hz = 440.0, double amplitude = 0.5) {
        std::string path = std::string(QNB_BINARY_DIR) + "/audio_fixture_" + name + ".mp3";
        EXPECT_TRUE(test::write_mp3_tone(path, seconds, hz, amplitude)) << "MP3 encoder unavailable";
        return path;
    }
    // Waits for the end of a non-repeating file; false when it still plays after `ms`.
    static bool wait_until_ended(int ms) {
        // Polls every 10 ms and returns as soon as the music reports not playing.
        for (int t = 0; t < ms; t += 10) {
            if (is_music_playing() == 0) return true;
            SDL_Delay(10);
        }
        return false;
    }
    // Repeats are only restarted from music_repeat_step, so waits in the mixer tests must keep
    // stepping, the way a frame loop would.
    static void wait_ms(int ms) {
        for (int t = 0; t < ms; t += 10) {
            music_repeat_step();
            SDL_Delay(10);
        }
    }
};

TEST_F(MusicMixer, PlaysToItsEndPausesAndResumes) {
    test::use_dummy_audio();
    std::string file = mp3("short", 0.4);
    play_music(RtString(file), 0);
    ASSERT_EQ(last_error().code, 0u);
    EXPECT_EQ(is_music_playing(), 1);
    // Paused for 0.7 s, longer than the 0.4 s file, it must still count as playing. Afterwards it
    // must resume and end on its own.
    pause_music(1);
    wait_ms(700);
    EXPECT_EQ(is_music_playing(), 1) << "paused: still below its end";
    pause_music(0);
    EXPECT_EQ(is_music_playing(), 1);
    EXPECT_TRUE(wait_until_ended(5000)) << "played to its end";
}

TEST_F(MusicMixer, RepeatKeepsItPlayingOnTheClock) {
    test::use_dummy_audio();
    std::string file = mp3("repeat", 0.6);
    // Repeat flag 1 must schedule a restart (positive repeat_due). A 0.6 s file checked after 1.5
    // s of stepping must have been restarted in the mixer itself.
    play_music(RtString(file), 1);
    EXPECT_GT(music_player().repeat_due(), 0.0);
    wait_ms(1500);
    EXPECT_EQ(is_music_playing(), 1);
    EXPECT_TRUE(Mix_PlayingMusic()) << "the mixer was restarted after the file's length";
}

TEST_F(MusicMixer, APausedMixerStillStartsTheNextFile) {
    test::use_dummy_audio();
    std::string first = mp3("first", 2.0);
    std::string second = mp3("second", 2.0);
    play_music(RtString(first), 0);
    pause_music(1);
    // The first file is paused when the second is played. The heard position after 300 ms proves
    // the new file was not left paused.
    play_music(RtString(second), 0);
    wait_ms(300);
    // The backend is reached through music_player(); the cast checks that it is the SDL one before
    // reading its position.
    auto* backend = dynamic_cast<SdlMusicBackend*>(&music_player().backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(backend->heard_position_ms(), 100.0) << "the new file plays without a resume";
}

TEST_F(MusicMixer, MemoryFilesAndUnplayableFiles) {
    test::use_dummy_audio();
    std::string file = mp3("memory", 1.0);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    play_music(memory_file_name(bytes.data(), bytes.size()), 0);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(is_music_playing(), 1);

    std::string garbage = test::write_temp("garbage.mp3", std::vector<uint8_t>(3000, 0x5A));
    // Garbage asked to repeat must not count as playing. A missing name must report error 3, while
    // the garbage, which exists, is not expected to.
    play_music(RtString(garbage), 1);
    EXPECT_EQ(is_music_playing(), 0);
    play_music(RtString("missing.mp3"), 0);
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(is_music_playing(), 0);
}

TEST_F(MusicMixer, PackMembersPlayThroughATemporaryFile) {
    test::use_dummy_audio();
    std::string file = mp3("packed", 1.0);
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> image;
    // The pack holds one member. Asking for it under "Media/" must resolve to the pack member once
    // the pack image is set.
    ASSERT_TRUE(build_pack({{"qnb_only_in_the_pack.mp3", bytes}}, false, false, image));
    set_pack_file(memory_file_name(image.data(), image.size()));
    play_music(RtString("Media/qnb_only_in_the_pack.mp3"), 0);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(is_music_playing(), 1);
    // The next resolution (a picture, say) removes the temporary file; the open music goes on.
    resolve_name(RtString(file), false);
    wait_ms(300);
    auto* backend = dynamic_cast<SdlMusicBackend*>(&music_player().backend());
    ASSERT_NE(backend, nullptr);
    EXPECT_GT(backend->heard_position_ms(), 100.0);
    EXPECT_TRUE(wait_until_ended(5000)) << "and ends at its end";
    set_pack_file(RtString(""));
}

TEST_F(MusicMixer, PlayClearsTheRuntimePause) {
    test::use_dummy_audio();
    // The runtime pause is set first, so only play_music can clear it.
    set_pause(1);
    play_music(RtString(mp3("unpause", 0.3)), 0);
    EXPECT_FALSE(is_paused());
}

TEST_F(MusicMixer, ATonePlaysAndHalfVolumeHalvesIt) {
    std::string out = test::use_disk_audio("music");
    // 1.2 s of 441 Hz on the disk driver. The volume is halved 0.5 s in, so the first and last
    // stretches of the capture hear different volumes.
    std::string file = mp3("loud", 1.2, 441.0, 0.5);
    play_music(RtString(file), 0);
    wait_ms(500);
    set_music_volume(0.5);
    EXPECT_TRUE(wait_until_ended(5000));
    stop_music();
    close_audio_device();
    test::StereoCapture c = test::StereoCapture::read(out);
    ASSERT_GT(c.left.size(), 44100u);
    // Find the music: first and last loud samples.
    size_t first = 0, last = 0;
    for (size_t i = 0; i < c.left.size(); ++i) {
        if (std::abs(c.left[i]) > 1000) {
            if (first == 0) first = i;
            last = i;
        }
    }
    ASSERT_GT(last, first);
    EXPECT_NEAR(double(last - first) / 44100.0, 1.2, 0.1) << "the whole file was heard once";
    // 8820 samples is 0.2 s at 44100. At 441 Hz that is 88.2 rising crossings. The late window
    // ends at the last loud sample, well after the volume change.
    std::vector<int16_t> early(c.left.begin() + first, c.left.begin() + first + 8820);
    std::vector<int16_t> late(c.left.begin() + last - 8820, c.left.begin() + last);
    EXPECT_NEAR(test::StereoCapture::rising_crossings(early), 88, 3) << "441 Hz";
    double ratio = double(test::StereoCapture::peak(late)) / test::StereoCapture::peak(early);
    EXPECT_NEAR(ratio, 0.5, 0.05) << "volume 0.5 halves the amplitude";
}

}  // namespace
}  // namespace qnb
