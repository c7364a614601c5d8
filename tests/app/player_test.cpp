// The music disk end to end: the real program in a real window on its own virtual display,
// with real key presses, on a short generated test album whose pictures are flat colours.
#include <cstdlib>

#include "disk_session.h"
#include "runtime/gfx2d/image_decoder.h"

namespace disk_test {
namespace {

constexpr double kStartTimeout = 40.0;  // start-up and the 3 s title, with room for sanitizers and load

class MusicDisk : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "Xvfb and xdotool are needed for the end-to-end tests";
        }
    }

    // Starts the disk and waits for the first track's screen.
    void start_at_first_track(DiskSession& disk) {
        ASSERT_NO_FATAL_FAILURE(disk.start());
        ASSERT_NO_FATAL_FAILURE(disk.wait_for_window());
        ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, kStartTimeout))
            << "track 1 never showed; centre pixel " << describe(disk.last().at(400, 300)) << "\n"
            << disk.output();
    }

};

TEST_F(MusicDisk, TitlePictureForThreeSecondsThenFirstTrackWithItsTexts) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(disk.start());
    ASSERT_NO_FATAL_FAILURE(disk.wait_for_window());
    const Rgb title = rgb_of(mediagen::test_album::kTitleColour);
    // The whole window shows the title picture, stretched: corners included, no boxes yet.
    auto whole_title = [&](const Screenshot& s) {
        return shows_colour(s, title) && near(s.at(2, 2), title) && near(s.at(797, 597), title) &&
               near(s.at(300, 30), title);
    };
    ASSERT_TRUE(disk.wait_until(whole_title, kStartTimeout))
        << "no title picture; " << describe(disk.last().at(2, 2)) << describe(disk.last().at(400, 300));
    auto title_seen = Clock::now();
    int width = 0, height = 0;
    ASSERT_TRUE(disk.window_size(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    // While the screen is set to 800 x 600 the unstretched title may flash for a frame before
    // a few cleared frames; the title that stays is the one to time.
    double title_time = 0;
    for (int flash = 0; flash < 3; ++flash) {
        ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return !shows_colour(s, title); }, 10.0));
        title_time = seconds_since(title_seen);
        if (title_time > 0.5 || !disk.wait_until(whole_title, 1.0)) break;
        title_seen = Clock::now();
    }
    // On a machine loaded far beyond its cores the title may be seen seconds late, and then
    // its duration says nothing.
    double load = 0;
    if (getloadavg(&load, 1) == 1 && load < 2.0 * std::thread::hardware_concurrency()) {
        EXPECT_GT(title_time, 2.0) << "the title stood only " << title_time << " s";
    }
    EXPECT_LT(title_time, 8.0);
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, 5.0));
    // The boxes darken the picture to 60 % with a little grey; outside them it is untouched.
    const Rgb box = disk.last().at(500, 50);
    const Rgb picture = track_colour(0);
    EXPECT_TRUE(near(box, {picture.r * 6 / 10 + 4, picture.g * 6 / 10 + 4, picture.b * 6 / 10 + 4}, 10))
        << describe(box);
    EXPECT_TRUE(near(disk.last().at(500, 100), picture)) << describe(disk.last().at(500, 100));
    EXPECT_EQ(lines_of(disk.log()).front(), "Start new log...");
}

TEST_F(MusicDisk, RightAndLeftStepThroughTracks) {
    SessionOptions options;
    options.track_seconds = 20.0;  // no track ends by itself during the test
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    // A press that falls between two frames does nothing and one seen on two frames steps
    // twice (a held key acts on every frame), so each press is judged by what it did: Right
    // must only ever go forward and Left back, and single steps must show up both ways.
    int current = 0;
    int single_forward = 0, single_back = 0;
    auto press_and_look = [&](const std::string& key) {
        disk.press(key);
        pause_for(DiskSession::kTapSettle);
        const int now = shown_track(disk.grab(), disk.font());
        const int moved = now - current;
        if (key == "Right") {
            EXPECT_GE(moved, 0) << "Right went back from track " << current + 1;
            single_forward += moved == 1;
        } else {
            EXPECT_LE(moved, 0) << "Left went forward from track " << current + 1;
            single_back += moved == -1;
        }
        EXPECT_GE(now, 0) << "no track screen after " << key;
        if (now >= 0) current = now;
    };
    for (int n = 0; n < 12 && (current < 3 || single_forward == 0); ++n) press_and_look("Right");
    ASSERT_GE(current, 1);
    for (int n = 0; n < 12 && (current > 0 || single_back == 0); ++n) {
        if (current == 0) press_and_look("Right");
        press_and_look("Left");
    }
    EXPECT_GT(single_forward, 0);
    EXPECT_GT(single_back, 0);
    ASSERT_EQ(current, 0);
    // Left on the first track keeps it: the screen stays on track 1 and the music goes on.
    disk.press("Left", 0.1);
    pause_for(0.5);
    EXPECT_TRUE(shows_track(disk.grab(), disk.font(), 0));
    EXPECT_FALSE(disk.audio_silent());
}

TEST_F(MusicDisk, TabHoldsTheTrackListWithTheArrowOnTheCurrentTrack) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));

    auto line = [](int k, bool current) {
        std::string text = std::to_string(k + 1) + " - " + qnb::disk::kAlbum[k].artist + " - " +
                           qnb::disk::kAlbum[k].title;
        return current ? "->" + text : text;
    };
    disk.key_down("Tab");
    const bool listed = disk.wait_until(
        [&](const Screenshot& s) { return disk.font().match(s, "tracks: ", 36, 200) > 0.97; }, 5.0);
    pause_for(0.2);
    const Screenshot shot = disk.grab();
    disk.key_up("Tab");
    ASSERT_TRUE(listed) << "no track list while Tab is held";
    // Lines step by the font's cell width (12 pixels) from y = 215; the arrow marks track 1.
    EXPECT_GT(disk.font().match(shot, line(0, true), 36, 215), 0.97);
    EXPECT_GT(disk.font().match(shot, line(1, false), 36, 227), 0.97);
    EXPECT_GT(disk.font().match(shot, line(12, false), 36, 215 + 12 * 12), 0.97);
    EXPECT_LT(disk.font().stray(shot, line(1, false), 36, 227), 0.03) << "arrow on the wrong line";
    // The track's own texts stay on the list screen.
    EXPECT_TRUE(shows_track(shot, disk.font(), 0));

    // Released: the list is gone.
    EXPECT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            return shows_track(s, disk.font(), 0) && disk.font().match(s, "tracks: ", 36, 200) < 0.5;
        },
        5.0));
}

TEST_F(MusicDisk, SpaceHoldsThePictureAndTheTrackPictureComesBack) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    const Rgb greetings = rgb_of(mediagen::test_album::kGreetingsColour);
    disk.key_down("space");
    const bool shown = disk.wait_until(
        [&](const Screenshot& s) { return shows_colour(s, greetings) && near(s.at(300, 30), greetings); }, 5.0);
    const Rgb box_area = disk.last().at(300, 30);
    disk.key_up("space");
    ASSERT_TRUE(shown) << "no full-screen picture while Space is held; " << describe(box_area);
    // The picture replaced the track picture in slot 0; the track screen must load it again.
    EXPECT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, 5.0))
        << describe(disk.last().at(600, 450));
}

TEST_F(MusicDisk, ReturnPausesTheMusicAndResumesWhereItStopped) {
    // Long enough for a few tries: a press shorter than a frame may fall between two frames.
    constexpr double kTrack = 15.0;
    SessionOptions options;
    options.track_seconds = kTrack;
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    ASSERT_TRUE(disk.wait_audio(false, 3.0)) << "no music is playing";
    // Times are taken on the audio clock (the samples the disk produced).
    const double started = disk.audio_seconds();
    const auto wall = Clock::now();
    while (disk.audio_seconds() - started < 3.0 && seconds_since(wall) < 20.0) pause_for(0.05);

    // Pause: the mixer's output falls silent, and the track outlasts its length.
    // A press that happens to be seen on two frames pauses and resumes at once: only a state
    // that lasts counts.
    auto settled = [&](bool silent) {
        if (!disk.wait_audio(silent, DiskSession::kTapSettle)) return false;
        pause_for(0.4);
        return disk.audio_silent() == silent;
    };
    bool paused = false;
    for (int n = 0; n < 6 && !paused; ++n) {
        disk.press("Return", 0.010);
        paused = settled(true);
    }
    ASSERT_TRUE(paused) << "Return did not pause the music";
    const double paused_at = disk.audio_seconds() - 0.4;
    const double remaining = kTrack - (paused_at - started);
    while (disk.audio_seconds() - paused_at < remaining + 1.0 && seconds_since(wall) < 90.0) pause_for(0.1);
    EXPECT_TRUE(disk.audio_silent());
    EXPECT_TRUE(shows_track(disk.grab(), disk.font(), 0)) << "the paused track ended";

    // Resume: the rest of the track plays, then track 2 follows.
    bool resumed = false;
    for (int n = 0; n < 6 && !resumed; ++n) {
        disk.press("Return", 0.010);
        resumed = settled(false);
    }
    ASSERT_TRUE(resumed) << "Return did not resume the music";
    const double resumed_at = disk.audio_seconds() - 0.4;
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 1); }, 2 * kTrack));
    const double played = (paused_at - started) + (disk.audio_seconds() - resumed_at);
    // Started again from the beginning, the track would have played about 3 s more.
    EXPECT_NEAR(played, kTrack, 1.5) << "before the pause " << paused_at - started << " s";
}

TEST_F(MusicDisk, FStartsTheScrollerAndFEndsIt) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    // "funny.jpg" under the dark blue veil at 80 %.
    const Rgb funny = rgb_of(mediagen::test_album::kFunnyColour);
    const Rgb veiled{funny.r / 5, funny.g / 5, funny.b / 5 + 28};
    auto scrolling = [&](const Screenshot& s) { return near(s.at(600, 450), veiled, 10) && near(s.at(20, 20), veiled, 10); };
    ASSERT_TRUE(disk.tap_until("f", scrolling)) << describe(disk.last().at(600, 450));
    // The lines of "test.txt" rise one pixel a frame, each centred, 20 pixels apart (the
    // second line is a single blank).
    const std::string first = "~ the secret scroller ~";
    const std::string third = "you pressed F. well done!";
    auto centred_x = [](const std::string& text) { return (800 - int(text.size()) * 12) / 2; };
    int first_y = -1;
    EXPECT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            for (int y = 0; y < 540; ++y) {
                if (disk.font().match(s, first, centred_x(first), y) > 0.95) {
                    first_y = y;
                    return scrolling(s) && disk.font().match(s, third, centred_x(third), y + 40) > 0.95;
                }
            }
            return false;
        },
        45.0))
        << "no centred lines 20 pixels apart in the scroller; first line at " << first_y;
    // Back on the track screen; the 6 s track may have ended while the text scrolled. On a
    // slow machine the scroll may already have run out by itself (then F would start it anew).
    auto on_track = [&](const Screenshot& s) {
        return shows_track(s, disk.font(), 0) || shows_track(s, disk.font(), 1);
    };
    if (!disk.wait_until(on_track, 0.5)) {
        ASSERT_TRUE(disk.tap_until("f", on_track, 12));
    }
}

TEST_F(MusicDisk, WSwitchesToFullscreenThenToADesktopSizedWindow) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    expect_fullscreen_then_desktop_window(disk);
}

TEST_F(MusicDisk, QShowsTheGreetingsAndEndsWithByeBye) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    // Only the lower-case letter acts.
    disk.type("Q");
    pause_for(0.5);
    ASSERT_TRUE(disk.running());
    EXPECT_TRUE(shows_track(disk.grab(), disk.font(), 0));

    disk.type("q");
    const Rgb title = rgb_of(mediagen::test_album::kTitleColour);
    const Rgb veiled{title.r / 5, title.g / 5, title.b / 5 + 28};
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return near(s.at(600, 450), veiled, 10); }, 5.0))
        << "no greetings over the title picture: " << describe(disk.last().at(600, 450));
    // The music goes on while the greetings scroll.
    EXPECT_FALSE(disk.audio_silent());
    disk.press("f", 0.1);
    expect_goodbye(disk);
}

TEST_F(MusicDisk, EscapeEndsWithByeBye) {
    DiskSession disk;
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    disk.press("Escape", 0.1);
    expect_goodbye(disk);
}

TEST_F(MusicDisk, AlbumPlaysThroughToTheGreetingsAndEnds) {
    SessionOptions options;
    options.track_seconds = 1.0;
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    int expected = 1;
    const Rgb title = rgb_of(mediagen::test_album::kTitleColour);
    const Rgb veiled{title.r / 5, title.g / 5, title.b / 5 + 28};
    // Every track shows, in order, then the greetings over the title picture.
    ASSERT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            if (expected < 13 && shows_colour(s, track_colour(expected))) ++expected;
            return expected == 13 && near(s.at(600, 450), veiled, 10);
        },
        90.0))
        << "stopped after track " << expected << "; " << describe(disk.last().at(600, 450));
    // The last track was stopped before the greetings began.
    pause_for(0.3);
    EXPECT_TRUE(disk.audio_silent());
    disk.press("f", 0.1);
    expect_goodbye(disk);
}

TEST_F(MusicDisk, MissingTrackFilesAreSkipped) {
    SessionOptions options;
    options.track_seconds = 3.0;
    options.remove_media = {"01.mp3", "03.mp3"};
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(disk.start());
    ASSERT_NO_FATAL_FAILURE(disk.wait_for_window());
    // The album starts with track 2, and after it track 4 follows: a track that cannot be
    // played is never shown.
    bool first_shown = false, third_shown = false;
    ASSERT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            first_shown |= shows_colour(s, track_colour(0));
            return shows_track(s, disk.font(), 1);
        },
        kStartTimeout));
    ASSERT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            third_shown |= shows_colour(s, track_colour(2));
            return shows_track(s, disk.font(), 3);
        },
        20.0));
    EXPECT_FALSE(first_shown) << "the missing first track was shown";
    EXPECT_FALSE(third_shown) << "the missing third track was shown";
}

TEST_F(MusicDisk, MissingPictureShowsOnlyTheBoxesAndTexts) {
    SessionOptions options;
    options.track_seconds = 3.0;
    options.remove_media = {"01.jpg"};
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(disk.start());
    ASSERT_NO_FATAL_FAILURE(disk.wait_for_window());
    const std::string artist = std::string("Artist: ") + qnb::disk::kAlbum[0].artist;
    ASSERT_TRUE(disk.wait_until(
        [&](const Screenshot& s) { return disk.font().match(s, artist, 36, 6) > 0.97; }, kStartTimeout));
    const Screenshot shot = disk.last();
    EXPECT_TRUE(near(shot.at(600, 450), {0, 0, 0}, 3)) << describe(shot.at(600, 450));
    // The box at 40 % of (10, 10, 10) over black.
    EXPECT_TRUE(near(shot.at(500, 50), {4, 4, 4}, 3)) << describe(shot.at(500, 50));
    EXPECT_GT(disk.font().match(shot, "#1", 704, 32), 0.97);
    // The next track has its picture again.
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 1); }, 20.0));
}

TEST_F(MusicDisk, SavesScreenshotsWhenAskedTo) {
    SessionOptions options;
    options.environment = {"QNB_SCREENSHOT_DIR=" + (fs::temp_directory_path() / "qnb-disk-shots-").string() +
                               std::to_string(getpid()),
                           "QNB_SCREENSHOT_SECONDS=1"};
    const fs::path shots = options.environment[0].substr(std::string("QNB_SCREENSHOT_DIR=").size());
    fs::create_directories(shots);
    DiskSession disk(options);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    pause_for(2.5);
    // The first frame (the title) is saved at once, then one every second.
    std::vector<Rgb> centres;
    for (int n = 1; n <= 9; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "shot-%04d.png", n);
        qnb::PixelImage image;
        if (!fs::exists(shots / name)) break;
        ASSERT_TRUE(qnb::decode_image(qnb::RtString((shots / name).string()), image, -1)) << name;
        ASSERT_EQ(image.width, 800);
        ASSERT_EQ(image.height, 600);
        const uint8_t* p = image.at(600, 450);
        centres.push_back({p[0], p[1], p[2]});
    }
    fs::remove_all(shots);
    ASSERT_GE(centres.size(), 4u);
    EXPECT_TRUE(near(centres.front(), rgb_of(mediagen::test_album::kTitleColour))) << describe(centres.front());
    EXPECT_TRUE(near(centres.back(), track_colour(0))) << describe(centres.back());
}

}  // namespace
}  // namespace disk_test
