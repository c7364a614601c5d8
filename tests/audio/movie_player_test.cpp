// Movies in a real window under an X server: fitted and centred pictures, the end, an
// interrupting key, repeating, failures, and the movie's sound on the disk driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "audio_fixtures.h"
#include "media_fixtures.h"
#include "runtime/audio/movie_layout.h"
#include "runtime/audio/movie_player.h"
#include "runtime/audio/sdl_audio_device.h"
#include "runtime/files/memory_file.h"
#include "runtime/frame/display.h"
#include "runtime/frame/pause_events.h"
#include "runtime/input/input.h"
#include "support/environment_changes.h"

namespace qnb {
namespace {

// Each row fits a source size into a canvas keeping the aspect ratio and centres it. For 64x32 in
// 320x240 the scale is min(320/64, 240/32) = 5, giving 320x160 at y = (240 - 160) / 2 = 40. For
// 100x100 in 333x100 the scale is 1 and x = (333 - 100) / 2 = 116.5, expected as 116. A zero
// source or canvas side expects an all-zero rectangle.
TEST(MovieLayout, FitsAndCentres) {
    struct Case {
        int sw, sh, cw, ch;
        MovieRect r;
    } cases[] = {
        {64, 32, 320, 240, {0, 40, 320, 160}},
        {32, 64, 320, 240, {100, 0, 120, 240}},
        {640, 480, 320, 240, {0, 0, 320, 240}},
        {100, 100, 333, 100, {116, 0, 100, 100}},
        {0, 10, 320, 240, {0, 0, 0, 0}},
        {10, 10, 0, 240, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MovieRect r = fit_movie(c.sw, c.sh, c.cw, c.ch);
        // The failure message names the source size, so a failing row can be told apart from the
        // others.
        EXPECT_EQ(r.x, c.r.x) << c.sw << "x" << c.sh;
        EXPECT_EQ(r.y, c.r.y) << c.sw << "x" << c.sh;
        EXPECT_EQ(r.width, c.r.width) << c.sw << "x" << c.sh;
        EXPECT_EQ(r.height, c.r.height) << c.sw << "x" << c.sh;
    }
}

// No display has been opened in this test, and play_movie is expected to give 3, the same result
// the window tests expect for names that are no movie.
TEST(MovieWithoutWindow, GivesThree) {
    std::string file = std::string(QNB_BINARY_DIR) + "/audio_fixture_nowindow.avi";
    ASSERT_TRUE(test::write_movie(file, 0.2, 32, 32, 10, 255, 0, 0));
    EXPECT_EQ(play_movie(RtString(file), 0), 3);
}

// SetUp opens a 320x240 window. shown_pixel's row flip and the layout expectations in the tests
// below depend on that height and width.
class MovieWindow : public ::testing::Test {
protected:
    void SetUp() override {
        qnb::test::set_env("QUENBIT_NO_MESSAGE_BOX", "1");
        test::use_dummy_audio();
        OpenGLVoredura& d = create_display();
        ASSERT_TRUE(open_display(d, nullptr, 320, 240, 0, 60, 0, 0)) << SDL_GetError();
        set_windowed(d);
        set_auto_pause(0);
        // Input is started on the display's window, so events pushed by the tests (typed text,
        // mouse buttons) reach the input layer that play_movie watches.
        start_input(d.window, false);
    }
    // Teardown runs in the reverse order of SetUp: input, then display, then the audio device.
    void TearDown() override {
        free_input();
        destroy_display();
        close_audio_device();
    }
    static std::string movie(const std::string& name, double seconds, int w, int h, uint8_t r, uint8_t g,
                             uint8_t b) {
        std::string path = std::string(QNB_BINARY_DIR) + "/audio_fixture_" + name + ".avi";
        // EXPECT rather than ASSERT: the path is still returned, and the following play_movie then
        // fails the test on its own if no movie was written.
        EXPECT_TRUE(test::write_movie(path, seconds, w, h, 25, r, g, b)) << "movie encoder unavailable";
        return path;
    }
    // Pushes a typed character from SDL's timer thread after `ms`.
    static void type_after(uint32_t ms) {
        // The lambda captures nothing, so it converts to SDL's plain timer callback. Returning 0
        // cancels the timer after this one firing.
        SDL_AddTimer(
            ms,
            [](Uint32, void*) -> Uint32 {
                SDL_Event e{};
                e.type = SDL_TEXTINPUT;
                // The event carries the window's ID so it counts as text typed into the movie
                // window.
                e.text.windowID = SDL_GetWindowID(display()->window);
                SDL_strlcpy(e.text.text, "x", sizeof(e.text.text));
                SDL_PushEvent(&e);
                return 0;
            },
            nullptr);
    }
    // The last picture shown: this driver (Mesa's llvmpipe under Xvfb) keeps the back buffer's
    // content across a swap, and nothing is drawn after the movie.
    static uint32_t shown_pixel(int x, int y) {
        glReadBuffer(GL_BACK);
        unsigned char p[4] = {};
        // OpenGL rows count from the bottom, so a top-based y becomes row 240 - 1 - y: y = 0 reads
        // row 239. The result packs red in the low byte, green in bits 8–15 and blue in bits
        // 16–23, and drops alpha.
        glReadPixels(x, 240 - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return p[0] | p[1] << 8 | p[2] << 16;
    }
};

// A 64x32 movie fits to {0, 40, 320, 160}, so rows 20 and 225 lie outside the picture (rows
// 40–199) while the centre shows the red frame. The 500 ms floor shows the 0.6 s movie ran nearly
// its full length.
TEST_F(MovieWindow, PlaysToItsEndFittedAndCentred) {
    std::string file = movie("red", 0.6, 64, 32, 250, 10, 10);
    uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(play_movie(RtString(file), 0), 0);
    uint64_t took = SDL_GetTicks64() - start;
    EXPECT_GE(took, 500u);
    EXPECT_LT(took, 5000u);
    uint32_t centre = shown_pixel(160, 120);
    EXPECT_GT(centre & 0xFF, 200u) << std::hex << centre;
    EXPECT_LT((centre >> 8) & 0xFF, 60u) << std::hex << centre;
    EXPECT_EQ(shown_pixel(160, 20), 0u) << "above the picture stays black";
    EXPECT_EQ(shown_pixel(160, 225), 0u) << "below the picture stays black";
}

TEST_F(MovieWindow, ATypedKeyEndsItAndEarlierKeysDoNot) {
    std::string file = movie("long", 5.0, 32, 32, 0, 0, 250);
    // The key is pushed before play_movie starts. If it counted as an interruption, the movie
    // would end before the 350 ms floor below.
    push_typed('a');  // typed before the movie: drained, not an interruption
    type_after(400);
    uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(play_movie(RtString(file), 0), 0);
    uint64_t took = SDL_GetTicks64() - start;
    // The only interruption is the timer's key at 400 ms, so the run must last at least about that
    // long and far less than the 5 s movie.
    EXPECT_GE(took, 350u);
    EXPECT_LT(took, 4000u) << "a 5 s movie was cut short";
}

// A click shorter than a frame reads as down until the next frame's poll; a movie started in
// that frame must not wait for it to be let go.
TEST_F(MovieWindow, AClickTheFrameStillShowsDoesNotHoldItBack) {
    std::string file = movie("after_click", 0.6, 32, 32, 250, 250, 0);
    // Both the press and the release are queued before a single poll. The button therefore reads
    // as down for this frame, even though it is already released.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    poll_input_devices();
    ASSERT_NE(poll_mouse().buttons[0], 0) << "the click shows as down for this frame";
    uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(play_movie(RtString(file), 0), 0);
    EXPECT_LT(SDL_GetTicks64() - start, 5000u);
}

// Repeat flag 1 with a 0.3 s movie: only the key at 1200 ms ends it, so it must have looped about
// four times.
TEST_F(MovieWindow, RepeatsUntilInterrupted) {
    std::string file = movie("loop", 0.3, 32, 32, 0, 250, 0);
    type_after(1200);
    uint64_t start = SDL_GetTicks64();
    EXPECT_EQ(play_movie(RtString(file), 1), 0);
    EXPECT_GE(SDL_GetTicks64() - start, 1100u) << "a 0.3 s movie kept playing";
}

TEST_F(MovieWindow, AMemoryFilePlays) {
    std::string file = movie("memory", 0.4, 40, 30, 250, 250, 0);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The bytes vector stays alive through the whole call, which plays straight from the
    // memory-file name. Yellow (250, 250, 0) is checked as high red and green and low blue.
    EXPECT_EQ(play_movie(memory_file_name(bytes.data(), bytes.size()), 0), 0);
    uint32_t centre = shown_pixel(160, 120);
    EXPECT_GT(centre & 0xFF, 200u) << std::hex << centre;
    EXPECT_GT((centre >> 8) & 0xFF, 200u) << std::hex << centre;
    EXPECT_LT((centre >> 16) & 0xFF, 60u) << std::hex << centre;
}

TEST_F(MovieWindow, NamesThatAreNoMovieGiveThree) {
    EXPECT_EQ(play_movie(RtString("no/such/movie.avi"), 0), 3);
    // Five thousand bytes of one repeated value under a movie extension: a file that exists but
    // cannot be decoded must give the same 3 as a missing one.
    std::string garbage = test::write_temp("garbage.avi", std::vector<uint8_t>(5000, 0x33));
    EXPECT_EQ(play_movie(RtString(garbage), 0), 3);
}

TEST_F(MovieWindow, ItsSoundReachesTheOutput) {
    // The dummy device opened by SetUp is closed first, so the reopen picks up the disk driver
    // chosen by use_disk_audio.
    close_audio_device();
    std::string out = test::use_disk_audio("movie");
    ASSERT_TRUE(open_audio_device());
    std::string file = movie("sound", 1.0, 32, 32, 200, 200, 200);
    EXPECT_EQ(play_movie(RtString(file), 0), 0);
    // After the movie ends, the delay lets the driver's thread write the tail of the sound to the
    // file before the device is closed.
    SDL_Delay(200);
    close_audio_device();
    test::StereoCapture c = test::StereoCapture::read(out);
    // first and last bracket the samples louder than 1000. A first of 0 marks "not found yet".
    size_t first = 0, last = 0;
    for (size_t i = 0; i < c.left.size(); ++i) {
        if (std::abs(c.left[i]) > 1000) {
            if (first == 0) first = i;
            last = i;
        }
    }
    // 22050 samples is half a second at the 44100 rate implied by the check below. A 440 Hz tone
    // has 440 × 0.5 = 220 rising zero crossings in that span.
    ASSERT_GT(last, first + 22050) << "at least half a second of the tone was heard";
    std::vector<int16_t> part(c.left.begin() + first, c.left.begin() + first + 22050);
    EXPECT_NEAR(test::StereoCapture::rising_crossings(part), 220, 6) << "440 Hz";
}

}  // namespace
}  // namespace qnb
