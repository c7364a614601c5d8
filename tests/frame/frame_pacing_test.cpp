// Frame pacing as a function of the clock readings, the timer's origin and frame times.
#include <gtest/gtest.h>

#include <vector>

#include "bench/former_frame_pacing.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/frame_pacing.h"
#include "runtime/frame/frame_rate.h"

namespace qnb {
namespace {

using bench::PacingClock;
using bench::wait_for_frame_due;

// A clock that moves only when the loop sleeps (by the time asked plus any oversleep) or
// pumps (by the pump's cost).
class FakeClock : public PacingClock {
public:
    explicit FakeClock(double start, double pump_cost = 0.05, double oversleep = 0.0)
        : now_(start), pump_cost_(pump_cost), oversleep_(oversleep) {}
    double now_ms() override { return now_; }
    void sleep(int ms) override {
        sleeps.push_back(ms);
        now_ += ms + oversleep_;
    }
    // The first pump is free, so the first reading is exactly the start time.
    void pump() override {
        if (++pumps > 1) now_ += pump_cost_;
    }
    double now() const { return now_; }

    std::vector<int> sleeps;
    int pumps = 0;

private:
    double now_;
    double pump_cost_;
    double oversleep_;
};

TEST(FramePacingWait, SleepsOnceWakingThreeMsEarlyThenBusyPumpsUntilDue) {
    FakeClock clock(1000.0);
    double due = 1000.0 + 1000.0 / 60.0;
    double now = wait_for_frame_due(due, clock);
    // 16.67 ms remain after the first pump: one sleep of 13 ms (remaining - 3, truncated).
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_EQ(clock.sleeps[0], 13);
    // The rest is spent pumping until at most 1 ms remains.
    EXPECT_GT(clock.pumps, 10);
    EXPECT_LE(due - now, 1.0);
    EXPECT_GT(due - now, 1.0 - 0.05 - 1e-9);
    EXPECT_DOUBLE_EQ(now, clock.now());
}

TEST(FramePacingWait, SleepsOnlyWhenMoreThanSevenMsRemain) {
    struct Case {
        double remaining;       // after the first pump
        std::vector<int> sleeps;
    };
    const Case cases[] = {
        {7.0, {}},      // exactly 7: busy wait only
        {7.5, {4}},     // 7.5 - 3
        {30.9, {27}},   // truncated toward zero
        {1.0, {}},      // due now
        {-40.0, {}},    // already late
    };
    for (const Case& c : cases) {
        FakeClock clock(500.0, 0.01);
        wait_for_frame_due(500.0 + c.remaining, clock);
        EXPECT_EQ(clock.sleeps, c.sleeps) << "remaining " << c.remaining;
    }
}

TEST(FramePacingWait, LateFrameReturnsAtOnceWithTheCurrentTime) {
    FakeClock clock(2000.0, 0.0);
    EXPECT_DOUBLE_EQ(wait_for_frame_due(1950.0, clock), 2000.0);
    EXPECT_EQ(clock.pumps, 1);  // messages are still pumped once
}

TEST(FramePacingWait, OversleptWakeUpDoesNotSleepAgain) {
    // The sleep overshoots by 6 ms: the loop notices the frame is late and leaves.
    FakeClock clock(0.0, 0.0, 6.0);
    double now = wait_for_frame_due(20.0, clock);
    EXPECT_EQ(clock.sleeps, std::vector<int>{17});
    EXPECT_DOUBLE_EQ(now, 23.0);
}

TEST(FramePacingSchedule, AdvancesByOneIntervalAndSkipsAtMostOne) {
    struct Case {
        double due, interval, now, expected;
        const char* what;
    };
    const Case cases[] = {
        {100.0, 16.0, 99.0, 116.0, "on time: one interval on"},
        {100.0, 16.0, 116.0, 116.0, "ending exactly at the next due time is not late"},
        {100.0, 16.0, 120.0, 132.0, "late by less than an interval: one interval skipped"},
        {100.0, 16.0, 132.0, 132.0, "exactly two intervals: still one skipped"},
        {100.0, 16.0, 150.0, 166.0, "more than two intervals late: restart from now"},
        {100.0, 0.0, 150.0, 100.0, "no interval: the schedule stays"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(next_frame_schedule(c.due, c.interval, c.now), c.expected) << c.what;
    }
}

TEST(FramePacingSchedule, SixtyFramesOnTimeAdvanceBySixtiethsOfASecond) {
    double interval = frame_interval_for_rate(60);
    double due = 0.0;
    for (int frame = 0; frame < 60; ++frame) due = next_frame_schedule(due, interval, due - 0.5);
    EXPECT_NEAR(due, 1000.0, 1e-9);
}

TEST(FrameTimer, FirstReadingIsZeroAndLaterOnesCountFromIt) {
    TimerOrigin timer;
    EXPECT_EQ(timer.read(123456.5), 0.0);
    EXPECT_DOUBLE_EQ(timer.read(123472.5), 16.0);
    // The real timer starts at 0 too and never runs backwards.
    double first = read_timer_ms();
    EXPECT_GE(first, 0.0);
    EXPECT_GE(read_timer_ms(), first);
}

TEST(FrameTimer, FrameTimeIsNeverZeroOrNegative) {
    EXPECT_EQ(frame_time_between(10.0, 10.0), 1.0);
    EXPECT_EQ(frame_time_between(10.0, 9.0), 1.0);
    EXPECT_DOUBLE_EQ(frame_time_between(10.0, 26.5), 16.5);
}

TEST(FrameTimer, FrameRateGivesTheIntervalWithTwoMsForNoRate) {
    EXPECT_DOUBLE_EQ(frame_interval_for_rate(60), 1000.0 / 60.0);
    EXPECT_DOUBLE_EQ(frame_interval_for_rate(1000), 1.0);
    EXPECT_DOUBLE_EQ(frame_interval_for_rate(0), 2.0);
    EXPECT_DOUBLE_EQ(frame_interval_for_rate(-5), 2.0);

    OpenGLVoredura& d = create_display();
    set_frame_rate(30.9);  // truncated to 30
    EXPECT_DOUBLE_EQ(d.frame_interval, 1000.0 / 30.0);
    set_frame_rate(0.5);  // truncated to 0
    EXPECT_DOUBLE_EQ(d.frame_interval, 2.0);
    set_frame_rate(1e300);  // no overflow on the way to an integer
    EXPECT_GT(d.frame_interval, 0.0);
    destroy_display();
}

}  // namespace
}  // namespace qnb
