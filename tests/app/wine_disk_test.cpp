// The Windows build of the music disk under Wine, met as a user meets it: its window on a
// virtual display, read back from the Linux side, and real key presses sent with xdotool.
// Runs when QNB_WINDOWS_MUSICDISK names the musicdisk.exe to try (scripts/test-windows.sh
// sets it after building the Windows tree).
#include <cstdlib>

#include "disk_session.h"

namespace disk_test {
namespace {

// Wine starts its services with the first program of a prefix: more time than on Linux.
constexpr double kStartTimeout = 60.0;

class MusicDiskUnderWine : public ::testing::Test {
protected:
    void SetUp() override {
        const char* program = std::getenv("QNB_WINDOWS_MUSICDISK");
        if (!program || !*program) {
            GTEST_SKIP() << "QNB_WINDOWS_MUSICDISK names no Windows build of the disk (scripts/test-windows.sh sets it)";
        }
        if (std::system("(command -v wine && command -v Xvfb && command -v xdotool) >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "wine, Xvfb and xdotool are needed to drive the Windows disk";
        }
        options_.windows_program = program;
    }

    void start_at_first_track(DiskSession& disk) {
        ASSERT_NO_FATAL_FAILURE(disk.start());
        ASSERT_NO_FATAL_FAILURE(disk.wait_for_window(kStartTimeout));
        ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, kStartTimeout))
            << "track 1 never showed; centre pixel " << describe(disk.last().at(400, 300)) << "\n"
            << disk.output();
    }

    SessionOptions options_;
};

TEST_F(MusicDiskUnderWine, ShowsTheTitleThenTheFirstTrack) {
    DiskSession disk(options_);
    ASSERT_NO_FATAL_FAILURE(disk.start());
    ASSERT_NO_FATAL_FAILURE(disk.wait_for_window(kStartTimeout));
    const Rgb title = rgb_of(mediagen::test_album::kTitleColour);
    EXPECT_TRUE(disk.wait_until(
        [&](const Screenshot& s) { return shows_colour(s, title) && near(s.at(2, 2), title) && near(s.at(300, 30), title); },
        kStartTimeout))
        << "no title picture; " << describe(disk.last().at(2, 2)) << describe(disk.last().at(400, 300)) << "\n"
        << disk.output();
    int width = 0, height = 0;
    ASSERT_TRUE(disk.window_size(width, height));
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_TRUE(disk.wait_until([&](const Screenshot& s) { return shows_track(s, disk.font(), 0); }, 20.0))
        << "track 1 never showed; centre pixel " << describe(disk.last().at(400, 300));
    // The log is in Wine's temp folder for the user, as on Windows.
    const std::vector<std::string> log = lines_of(disk.log());
    ASSERT_FALSE(log.empty()) << "no log at " << disk.log_path();
    EXPECT_EQ(log.front(), "Start new log...");
}

TEST_F(MusicDiskUnderWine, RightStepsToTheSecondTrackAndTabShowsTheList) {
    options_.track_seconds = 30.0;  // no track ends by itself during the test
    DiskSession disk(options_);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    ASSERT_TRUE(step_to_track(disk, 1)) << "Right did not bring track 2; centre pixel "
                                         << describe(disk.grab().at(400, 300));
    EXPECT_FALSE(disk.audio_silent()) << "no music after the step";

    disk.key_down("Tab");
    const bool listed = disk.wait_until(
        [&](const Screenshot& s) { return disk.font().match(s, "tracks: ", 36, 200) > 0.97; }, 5.0);
    pause_for(0.2);
    const Screenshot shot = disk.grab();
    disk.key_up("Tab");
    ASSERT_TRUE(listed) << "no track list while Tab is held";
    // The arrow marks the current track, the second line.
    const std::string second = std::string("->2 - ") + qnb::disk::kAlbum[1].artist + " - " + qnb::disk::kAlbum[1].title;
    EXPECT_GT(disk.font().match(shot, second, 36, 227), 0.97);
    EXPECT_TRUE(disk.wait_until(
        [&](const Screenshot& s) {
            return shows_track(s, disk.font(), 1) && disk.font().match(s, "tracks: ", 36, 200) < 0.5;
        },
        5.0))
        << "the list stayed after Tab was released";
}

TEST_F(MusicDiskUnderWine, WSwitchesToFullscreenAndBackToAWindow) {
    DiskSession disk(options_);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    expect_fullscreen_then_desktop_window(disk);
}

TEST_F(MusicDiskUnderWine, QEndsWithTheGreetingsAndExitCodeZero) {
    DiskSession disk(options_);
    ASSERT_NO_FATAL_FAILURE(start_at_first_track(disk));
    disk.type("q");
    const Rgb title = rgb_of(mediagen::test_album::kTitleColour);
    const Rgb veiled{title.r / 5, title.g / 5, title.b / 5 + 28};
    ASSERT_TRUE(disk.wait_until([&](const Screenshot& s) { return near(s.at(600, 450), veiled, 10); }, 10.0))
        << "no greetings over the title picture: " << describe(disk.last().at(600, 450));
    disk.press("f", 0.1);
    expect_goodbye(disk, 20.0);
    // Standard output reaches the Linux side through Wine.
    EXPECT_NE(disk.output().find("exit"), std::string::npos) << disk.output();
}

}  // namespace
}  // namespace disk_test
