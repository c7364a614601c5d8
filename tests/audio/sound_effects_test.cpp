// Sound effects: the WAV walk, the level arithmetic, slots and voices on SDL's dummy driver,
// and what actually reaches the output on its disk driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include "audio_fixtures.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/audio/sound_effects.h"
#include "runtime/audio/sound_levels.h"
#include "runtime/audio/wav_reader.h"
#include "runtime/core/last_error.h"
#include "runtime/files/memory_file.h"
#include "support/environment_changes.h"
#include "support/temp_folder.h"
#include "runtime/os/system_folders.h"
#include "support/browser_platform.h"

namespace qnb {
namespace {

using test::Chunk;
using test::fmt_body;
using test::riff;

// The expected attenuations are 2000 × log10(volume): 0.5 gives -602 and 0.25 gives -1204. Volumes
// above 1 give 0. Volumes below 0.01 (including 0, negatives and NaN) give the floor of -10000.
TEST(SoundLevels, VolumeAndPanInHundredthsOfADecibel) {
    struct Case {
        double volume;
        int attenuation;
    } cases[] = {
        {1.0, 0}, {0.5, -602}, {0.01, -4000}, {0.0, -10000}, {0.009, -10000},
        {-1.0, -10000}, {2.0, 0}, {0.25, -1204}, {std::nan(""), -10000},
    };
    for (const Case& c : cases) EXPECT_EQ(volume_to_attenuation(c.volume), c.attenuation) << c.volume;

    // The pan is scaled by 10000, clamped to ±10000, and truncated: 0.12345 gives 1234.
    EXPECT_EQ(pan_to_hundredths(1.0), 10000);
    EXPECT_EQ(pan_to_hundredths(-3.0), -10000);
    EXPECT_EQ(pan_to_hundredths(0.12345), 1234);

    // At centre pan each side gets the volume itself. Full pan leaves the far side below 1e-4, and
    // half pan cuts the far side by a factor of 10^-2.5.
    StereoGain g = play_gains(0.0, 0.5);
    EXPECT_NEAR(g.left, 0.5, 0.001);
    EXPECT_NEAR(g.right, 0.5, 0.001);
    g = play_gains(1.0, 1.0);
    EXPECT_NEAR(g.right, 1.0, 1e-9);
    EXPECT_LT(g.left, 1e-4);
    g = play_gains(-0.5, 1.0);
    EXPECT_NEAR(g.left, 1.0, 1e-9);
    EXPECT_NEAR(g.right, std::pow(10.0, -0.25 * 10), 1e-9) << "5,000 hundredths = 25 dB down";
}

TEST(SoundLevels, VoiceChoice) {
    // next is where the search starts, count the slot's voices, playing the set of sounding
    // voices, and voice and stop_first the expected choice.
    struct Case {
        int next;
        int count;
        std::set<int> playing;
        int voice;
        bool stop_first;
    } cases[] = {
        {0, 1, {}, 0, false},
        {0, 1, {0}, -1, false},          // a lone voice that sounds is not restarted
        {0, 4, {}, 0, false},
        {0, 4, {0}, 1, false},
        {2, 4, {2}, 3, false},
        {3, 4, {0, 1, 2, 3}, 0, true},   // the voice after the current one is cut off
        {1, 2, {1}, 0, false},
        {0, 0, {}, -1, false},
    };
    for (const Case& c : cases) {
        // The first free voice from next onwards is taken, wrapping round. With all busy, the one
        // after next is cut off (stop_first), but a single busy voice gives -1. A count of 0 gives
        // -1.
        VoiceChoice choice = choose_voice(c.next, c.count, [&](int v) { return c.playing.count(v) > 0; });
        EXPECT_EQ(choice.voice, c.voice) << "next " << c.next << " count " << c.count;
        EXPECT_EQ(choice.stop_first, c.stop_first) << "next " << c.next << " count " << c.count;
    }
}

// The third field of a riff chunk overrides its declared size. The cases cover sizes past the end,
// a size that overflows pointer arithmetic, and a RIFF header with no chunks.
TEST(WavReader, RejectsBrokenFilesWithoutReadingPastThem) {
    std::vector<uint8_t> data(100, 0x10);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not RIFF", [] { auto b = test::tone_wav(1, 8000, 0.01); b[0] = 'X'; return b; }()},
        {"not WAVE", [] { auto b = test::tone_wav(1, 8000, 0.01); b[8] = 'X'; return b; }()},
        {"no fmt", riff({{"data", data}})},
        {"no data", riff({{"fmt ", fmt_body(1, 8000, 16)}})},
        {"short fmt", riff({{"fmt ", std::vector<uint8_t>(12, 1)}, {"data", data}})},
        {"data past the end", riff({{"fmt ", fmt_body(1, 8000, 16)}, {"data", data, 101}})},
        {"huge data size", riff({{"fmt ", fmt_body(1, 8000, 16)}, {"data", data, 0xFFFFFFF0}})},
        {"chunk past the end", riff({{"fmt ", fmt_body(1, 8000, 16)}, {"LIST", data, 5000}, {"data", data}})},
        {"header only", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
    };
    for (const Case& c : cases) {
        WavSound wav;
        // An exact-size heap copy, so a read beyond it is caught under the address sanitizer.
        std::vector<uint8_t> copy(c.bytes);
        EXPECT_FALSE(parse_wav(copy.data(), copy.size(), wav)) << c.what;
    }
}

TEST(WavReader, WalksPastOtherChunksAndTakesTwoOfManyChannels) {
    // Odd-sized chunk before "fmt " (padded), a "LIST" between: both skipped.
    std::vector<uint8_t> six_channel_frame;
    // One six-channel 16-bit frame holding 1000, 2000, … 6000.
    for (int c = 0; c < 6; ++c) test::put16(six_channel_frame, uint16_t(1000 * (c + 1)));
    auto bytes = riff({{"junk", {1, 2, 3}},
                       {"fmt ", fmt_body(6, 48000, 16)},
                       {"LIST", std::vector<uint8_t>(10, 'x')},
                       {"data", six_channel_frame}});
    WavSound wav;
    ASSERT_TRUE(parse_wav(bytes.data(), bytes.size(), wav));
    // The file's six channels are kept as file_channels, but only two are decoded. block_align is
    // 6 × 2 bytes, and the whole 12-byte data is one frame, so the output is the first two
    // samples.
    EXPECT_EQ(wav.file_channels, 6);
    EXPECT_EQ(wav.channels, 2);
    EXPECT_EQ(wav.sample_rate, 48000u);
    EXPECT_EQ(wav.block_align, 12);
    EXPECT_EQ(wav.data_size, 12u);
    std::vector<int16_t> pcm;
    ASSERT_TRUE(wav_to_s16(wav, pcm));
    EXPECT_EQ(pcm, (std::vector<int16_t>{1000, 2000}));

    // 8-bit data is unsigned around 128; mono stays mono.
    auto eight = riff({{"fmt ", fmt_body(1, 11025, 8)}, {"data", {128, 255, 0}}});
    ASSERT_TRUE(parse_wav(eight.data(), eight.size(), wav));
    EXPECT_EQ(wav.channels, 1);
    ASSERT_TRUE(wav_to_s16(wav, pcm));
    EXPECT_EQ(pcm, (std::vector<int16_t>{0, 127 * 256, -128 * 256}));

    // A block alignment too small for its samples is refused, not read across.
    auto bad_align = riff({{"fmt ", fmt_body(2, 8000, 16, 2)}, {"data", {1, 2, 3, 4}}});
    ASSERT_TRUE(parse_wav(bad_align.data(), bad_align.size(), wav));
    EXPECT_FALSE(wav_to_s16(wav, pcm));
}

TEST(WavReader, DamagedCopiesOfAGoodFileNeverReadOutsideIt) {
    // Every truncation and a spread of byte changes of a small file; run under the address
    // sanitizer, any read beyond the copy fails the test.
    const std::vector<uint8_t> good = riff({{"LIST", {1, 2, 3, 4, 5}},
                                            {"fmt ", fmt_body(2, 22050, 16)},
                                            {"data", test::tone_samples(2, 22050, 0.01, 440, 9000)}});
    std::vector<int16_t> pcm;
    // Every prefix of the good file, from empty to whole, is tried. Any parse that succeeds must
    // put its data inside the copy, and conversion runs so its reads are checked too.
    for (size_t cut = 0; cut <= good.size(); ++cut) {
        std::vector<uint8_t> copy(good.begin(), good.begin() + cut);
        WavSound wav;
        if (parse_wav(copy.data(), copy.size(), wav)) {
            EXPECT_LE(wav.data + wav.data_size, copy.data() + copy.size());
            wav_to_s16(wav, pcm);
        }
    }
    // A fixed-seed linear congruential generator makes the 3000 damaged copies the same on every
    // run. Each round changes three bytes within the first 64.
    uint32_t seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> copy(good);
        for (int flips = 0; flips < 3; ++flips) {
            seed = seed * 1103515245u + 12345u;
            size_t at = (seed >> 8) % 64;  // the headers and chunk sizes
            copy[at] = uint8_t(seed >> 24);
        }
        WavSound wav;
        if (parse_wav(copy.data(), copy.size(), wav)) {
            EXPECT_LE(wav.data + wav.data_size, copy.data() + copy.size());
            wav_to_s16(wav, pcm);
        }
    }
}

// SDL's silent and file drivers play from a thread of their own, and the browser build has no
// threads (a page plays through the browser's audio instead): there the tests that need a
// device skip.
constexpr const char* kNoAudioThread = "the browser build has no thread for SDL's silent and file drivers";

// The dummy driver is chosen before start_sound opens the device. Each test is released in
// TearDown, so slots do not carry over to the next test.
class SoundDummy : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::on_browser_platform()) GTEST_SKIP() << kNoAudioThread;
        test::use_dummy_audio();
        start_sound(nullptr);
    }
    void TearDown() override { release_sound(); }
};

TEST_F(SoundDummy, LoadResultsAndErrors) {
    std::string tone = test::write_temp("tone.wav", test::tone_wav(1, 22050, 0.5));
    std::string broken = test::write_temp("broken.wav",
        riff({{"fmt ", fmt_body(1, 8000, 16)}, {"data", std::vector<uint8_t>(10), 4000}}));

    // Slots run from 0 to 4095: 4096 and -1 report error 7. The error is cleared between checks so
    // each call is seen setting it.
    load_sound(RtString(tone), 4096, 1);
    EXPECT_EQ(last_error().code, 7u);
    load_sound(RtString(tone), -1, 1);
    EXPECT_EQ(last_error().code, 7u);
    EXPECT_EQ(play_sound(4096, 0, 1), -1) << "not 0, which names slot 0's first voice";
    EXPECT_EQ(last_error().code, 7u);
    clear_last_error();
    EXPECT_EQ(play_sound(-3, 0, 1), -1);
    EXPECT_EQ(last_error().code, 7u);
    clear_last_error();
    EXPECT_EQ(sound_playing(-1), 0);
    EXPECT_EQ(last_error().code, 7u);
    // 0x100000 is 4096 × 256, the first channel past slot 4095, so it counts as invalid.
    EXPECT_EQ(sound_playing(0x100000), 0);
    EXPECT_EQ(last_error().code, 7u);

    load_sound(RtString(tone), 2, 1);
    EXPECT_EQ(last_error().code, 0u);
    load_sound(RtString("no/such/file.wav"), 2, 1);
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(play_sound(2, 0, 1), -1) << "a failed load leaves the slot empty";

    // The broken file declares 4000 data bytes but holds 10, and must fail with error 3.
    load_sound(RtString(broken), 3, 1);
    EXPECT_EQ(last_error().code, 3u);
    // A sample rate of 1 Hz would need a converter buffer 44,100 times the data.
    std::string slow = test::write_temp("slow.wav",
        riff({{"fmt ", fmt_body(1, 1, 16)}, {"data", std::vector<uint8_t>(20000, 1)}}));
    load_sound(RtString(slow), 3, 1);
    EXPECT_EQ(last_error().code, 3u);
    std::string no_rate = test::write_temp("norate.wav",
        riff({{"fmt ", fmt_body(1, 0, 16)}, {"data", std::vector<uint8_t>(100, 1)}}));
    load_sound(RtString(no_rate), 3, 1);
    EXPECT_EQ(last_error().code, 3u);
    EXPECT_EQ(play_sound(3, 0, 1), -1);
    EXPECT_EQ(play_sound(4095, 0, 1), -1) << "never loaded";

    // A memory file loads like a disk file.
    std::vector<uint8_t> in_memory = test::tone_wav(2, 44100, 0.1);
    load_sound(memory_file_name(in_memory.data(), in_memory.size()), 4095, 1);
    EXPECT_EQ(last_error().code, 0u);
    // Channels are slot × 256 + voice: slot 4095, voice 0 gives 1048320.
    EXPECT_EQ(play_sound(4095, 0, 1), 4095 * 256);
}

TEST_F(SoundDummy, VoicesOverlapAndTheFifthPlayRestartsTheNextVoice) {
    std::string tone = test::write_temp("long.wav", test::tone_wav(1, 22050, 2.0));
    load_sound(RtString(tone), 1, 1);
    // Slot 1 has one voice, so its first play is channel 256 (1 × 256 + 0).
    int first = play_sound(1, 0, 1);
    EXPECT_EQ(first, 256);
    EXPECT_EQ(play_sound(1, 0, 1), -1) << "one voice still sounding: no restart";
    EXPECT_EQ(sound_playing(first), 1);

    load_sound(RtString(tone), 3, 9);  // clamped to 4 voices
    // The arguments after the slot are pan and volume. Slot 3 with four voices gives channels 768
    // to 771, in the order played.
    EXPECT_EQ(play_sound(3, -1, 1), 768);
    EXPECT_EQ(play_sound(3, 0, 1), 769);
    EXPECT_EQ(play_sound(3, 0.5, 0.2), 770);
    EXPECT_EQ(play_sound(3, 1, 1), 771);
    EXPECT_EQ(play_sound(3, 0, 1), 768) << "all four sound: voice 0 is stopped and restarted";
    for (int voice = 0; voice < 4; ++voice) EXPECT_EQ(sound_playing(768 + voice), 1) << voice;
    EXPECT_EQ(sound_playing(768 + 4), 0) << "no fifth voice";

    stop_sound(769);
    EXPECT_EQ(sound_playing(769), 0);
    EXPECT_EQ(sound_playing(770), 1);
    // Channel 968 is slot 3, but its voice number 200 is past the four voices, so the whole slot
    // stops.
    stop_sound(768 + 200);  // beyond the voices: the whole slot
    for (int voice = 0; voice < 4; ++voice) EXPECT_EQ(sound_playing(768 + voice), 0) << voice;
    // Channels -1 and 0x100000 are out of range, so they stop nothing; slot 1's voice must still
    // sound.
    stop_sound(-1);
    stop_sound(0x100000);
    EXPECT_EQ(sound_playing(first), 1) << "ignored channels stop nothing";
    stop_all_sounds();
    EXPECT_EQ(sound_playing(first), 0);

    // Reloading a slot while it sounds stops it and replaces the data.
    EXPECT_EQ(play_sound(1, 0, 1), 256);
    // Reloading the slot while it sounds stops that voice.
    load_sound(RtString(tone), 1, 2);
    EXPECT_EQ(sound_playing(256), 0);
}

TEST_F(SoundDummy, ASoundStopsOnItsOwnAndManyOverlap) {
    std::string click = test::write_temp("click.wav", test::tone_wav(1, 44100, 0.05));
    // Forty one-voice slots are played at once. Each gets voice 0 of its slot, channel slot × 256.
    for (int slot = 0; slot < 40; ++slot) load_sound(RtString(click), slot, 1);
    // More voices at once than the mixer has channels: channels are added.
    for (int slot = 0; slot < 40; ++slot) EXPECT_EQ(play_sound(slot, 0, 1), slot * 256);
    EXPECT_EQ(sound_playing(39 * 256), 1);
    auto all_ended = [] {
        for (int slot = 0; slot < 40; ++slot) {
            if (sound_playing(slot * 256) != 0) return false;
        }
        return true;
    };
    // Polls every 10 ms for up to 5 s, until every click reports stopped.
    for (int t = 0; t < 500 && !all_ended(); ++t) SDL_Delay(10);
    EXPECT_TRUE(all_ended()) << "50 ms sounds still playing after 5 s";
}

// Plays one sound on the disk driver and returns what was written.
test::StereoCapture capture_play(const std::string& name, const std::vector<uint8_t>& wav,
                                 double pan, double volume) {
    // The disk driver is chosen before start_sound opens the device, and the sound is loaded into
    // slot 0 with one voice, so the expected channel is 0.
    std::string out = test::use_disk_audio(name);
    start_sound(nullptr);
    std::string file = test::write_temp(name + ".wav", wav);
    load_sound(RtString(file), 0, 1);
    EXPECT_EQ(last_error().code, 0u);
    EXPECT_EQ(play_sound(0, pan, volume), 0);
    // Waits up to 2 s (100 × 20 ms) for the sound to end, then 100 ms more for the driver's
    // thread. release_sound closes the device before the file is read.
    for (int i = 0; i < 100 && sound_playing(0); ++i) SDL_Delay(20);
    SDL_Delay(100);
    release_sound();
    return test::StereoCapture::read(out);
}

TEST(SoundOutput, AToneReachesTheOutputAtItsPitch) {
    if (test::on_browser_platform()) GTEST_SKIP() << kNoAudioThread;
    // A 0.5 s, 22050 Hz mono tone at 441 Hz gives 441 × 0.5 = 220 rising crossings at any output
    // rate. At centre pan, mono must reach both sides with equal energy.
    auto c = capture_play("tone", test::tone_wav(1, 22050, 0.5, 441.0), 0.0, 1.0);
    ASSERT_GT(c.left.size(), 22050u) << "the disk driver wrote too little";
    int crossings = test::StereoCapture::rising_crossings(c.left);
    EXPECT_NEAR(crossings, 220, 6) << "half a second of 441 Hz, resampled to the device rate";
    EXPECT_NEAR(test::StereoCapture::peak(c.left), 16000, 400);
    EXPECT_NEAR(test::StereoCapture::energy(c.left) / test::StereoCapture::energy(c.right), 1.0, 0.01);
}

TEST(SoundOutput, PanOnePutsTheEnergyOnTheRight) {
    if (test::on_browser_platform()) GTEST_SKIP() << kNoAudioThread;
    // Full pan to one side must leave the other side's peak at exactly 0, not merely quiet.
    auto right = capture_play("pan_right", test::tone_wav(1, 44100, 0.3), 1.0, 1.0);
    EXPECT_GT(test::StereoCapture::peak(right.right), 15000);
    EXPECT_EQ(test::StereoCapture::peak(right.left), 0);
    auto left = capture_play("pan_left", test::tone_wav(1, 44100, 0.3), -1.0, 1.0);
    EXPECT_GT(test::StereoCapture::peak(left.left), 15000);
    EXPECT_EQ(test::StereoCapture::peak(left.right), 0);
}

TEST(SoundOutput, HalfVolumeIsSixDecibelsDown) {
    if (test::on_browser_platform()) GTEST_SKIP() << kNoAudioThread;
    // Volume 0.5 must halve the full-volume peak of about 16000 seen in the first output test.
    // Volume 0 must write pure silence.
    auto c = capture_play("half", test::tone_wav(2, 44100, 0.3), 0.0, 0.5);
    EXPECT_NEAR(test::StereoCapture::peak(c.left), 8000, 160);
    EXPECT_NEAR(test::StereoCapture::peak(c.right), 8000, 160);
    auto silent = capture_play("zero", test::tone_wav(2, 44100, 0.3), 0.0, 0.0);
    EXPECT_EQ(test::StereoCapture::peak(silent.left), 0);
}

}  // namespace
}  // namespace qnb

namespace qnb {
namespace {

// Playback on the fallback is covered in device_fault_test.cpp; this is about what it tells.
TEST(AudioDevice, TheFallbackToTheSilentDriverIsLoggedOnce) {
    if (test::on_browser_platform()) GTEST_SKIP() << kNoAudioThread;
    // The temporary-folder variable points into a fresh folder, and ErrorLog.txt is read from
    // there. An unknown SDL_AUDIODRIVER makes the real driver fail to open.
    std::string folder = qnb::test::make_temp_folder("qnb_audio_");
    qnb::test::set_env(qnb::os::temp_folder_variable(), (folder + "/").c_str());
    qnb::test::set_env("SDL_AUDIODRIVER", "no_such_driver");  // what a machine without a card amounts to
    start_sound(nullptr);
    // The device must still open, on SDL's dummy driver.
    ASSERT_TRUE(audio_device_is_open());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    release_sound();

    // The log is read after release_sound. It must hold the fallback line exactly once, with
    // nothing else.
    std::ifstream log(folder + "/ErrorLog.txt");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "No audio device, using the silent dummy driver\n");
}

}  // namespace
}  // namespace qnb
