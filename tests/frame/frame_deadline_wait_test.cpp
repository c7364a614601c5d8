// The frame wait as a function of the clock readings: one sleep to the wake margin before the
// due time, then a spin that keeps pumping messages until the frame is due.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/frame/frame_pacing.h"

namespace qnb {
namespace {

// A clock that moves only when the wait sleeps (to the time asked plus any lateness) or pumps
// (by the pump's cost).
class FakeDeadlineClock : public DeadlineClock {
public:
    FakeDeadlineClock(double start, double margin, double pump_cost = 0.01, double late = 0.0)
        : now_(start), margin_(margin), pump_cost_(pump_cost), late_(late) {}
    double now_ms() override { return now_; }
    double wake_margin_ms() override { return margin_; }
    void sleep_until(double wake_ms) override {
        sleeps.push_back(wake_ms);
        now_ = wake_ms + late_;
        pumps_since_sleep = 0;
        // Waking teaches the clock a new margin; the wait must not sleep again for it.
        margin_ = margin_after_sleep;
    }
    void pump() override {
        now_ += pump_cost_;
        ++pumps;
        ++pumps_since_sleep;
    }

    std::vector<double> sleeps;
    int pumps = 0;
    int pumps_since_sleep = 0;
    double margin_after_sleep = 0.0;

private:
    double now_;
    double margin_;
    double pump_cost_;
    double late_;
};

TEST(FrameDeadlineWait, SleepsToTheMarginBeforeTheDueTimeThenSpinsPumpingUntilDue) {
    const double due = 1000.0 + 1000.0 / 60.0;
    FakeDeadlineClock clock(1000.0, 0.25, 0.01, 0.05);
    clock.margin_after_sleep = 0.25;
    double now = wait_for_frame_deadline(due, clock);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_DOUBLE_EQ(clock.sleeps[0], due - 0.25);
    // Woke 0.05 ms late with 0.2 ms left: about twenty pumps of 0.01 ms, ending on the due time.
    EXPECT_GE(now, due);
    EXPECT_LT(now, due + 0.01 + 1e-9);
    EXPECT_NEAR(clock.pumps_since_sleep, 20, 1);
}

TEST(FrameDeadlineWait, SleepsAtMostOnceAndOnlyWhenMoreThanTheMarginRemains) {
    struct Case {
        double remaining;     // from the start of the wait
        double margin;        // before the sleep
        double margin_after;  // learned from the sleep
        double late;          // how late the sleep wakes
        int sleeps;
        const char* what;
    };
    const Case cases[] = {
        {16.7, 0.2, 0.2, 0.0, 1, "a frame's wait: one sleep"},
        {16.7, 0.2, 3.0, 0.0, 1, "a larger margin learned on waking does not sleep again"},
        {16.7, 0.2, 0.01, 0.0, 1, "nor does a smaller one"},
        {0.15, 0.2, 0.2, 0.0, 0, "less than the margin left: spin only"},
        {16.7, 0.2, 0.2, 4.0, 1, "a sleep that wakes past the due time ends the wait"},
        {-30.0, 0.2, 0.2, 0.0, 0, "a late frame does not sleep"},
    };
    for (const Case& c : cases) {
        FakeDeadlineClock clock(500.0, c.margin, 0.01, c.late);
        clock.margin_after_sleep = c.margin_after;
        double due = 500.0 + c.remaining;
        double now = wait_for_frame_deadline(due, clock);
        EXPECT_EQ(int(clock.sleeps.size()), c.sleeps) << c.what;
        EXPECT_GE(now, due) << c.what;
        // Messages are pumped once more after waking, however late the wake-up.
        if (c.sleeps > 0) {
            EXPECT_GE(clock.pumps_since_sleep, 1) << c.what;
        }
    }
}

TEST(FrameDeadlineWait, LateOrOversleptFrameReturnsTheReadingAfterOnePump) {
    FakeDeadlineClock late(2000.0, 0.2, 0.0);
    EXPECT_DOUBLE_EQ(wait_for_frame_deadline(1950.0, late), 2000.0);
    EXPECT_EQ(late.pumps, 1);

    FakeDeadlineClock overslept(0.0, 0.2, 0.0, 6.0);
    EXPECT_DOUBLE_EQ(wait_for_frame_deadline(20.0, overslept), 25.8);
    EXPECT_EQ(overslept.pumps_since_sleep, 1);
}

TEST(FrameDeadlineWait, AnUnreadableDueTimeDoesNotHang) {
    FakeDeadlineClock clock(100.0, 0.2);
    EXPECT_DOUBLE_EQ(wait_for_frame_deadline(std::nan(""), clock), 100.01);
    EXPECT_TRUE(clock.sleeps.empty());
}

}  // namespace
}  // namespace qnb
