// Sleeping to deadlines on the real timer: never ending before the time asked for, learning
// the wake margin, lowering the thread's timer slack, and odd arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "runtime/core/timer.h"
#include "runtime/core/wake_lateness.h"
#include "runtime/os/clock.h"
#include "support/browser_platform.h"

namespace qnb {
namespace {

TEST(TimerSleep, SleepsAndWaitsNeverEndBeforeTheirDeadline) {
    for (int i = 0; i < 20; ++i) {
        double wake = read_timer_ms() + 0.5;
        double woke = sleep_until_timer_ms(wake);
        EXPECT_GE(woke, wake);
        EXPECT_GE(read_timer_ms(), woke);

        double deadline = read_timer_ms() + 1.5;
        EXPECT_GE(wait_until_timer_ms(deadline), deadline);
        EXPECT_GE(read_timer_ms(), deadline);
    }
    double start = read_timer_ms();
    sleep_ms(2.9);  // whole milliseconds
    EXPECT_GE(read_timer_ms() - start, 2.0);
    start = read_timer_ms();
    doze_ms(1.5);
    EXPECT_GE(read_timer_ms() - start, 1.5);
}

TEST(TimerSleep, ADeadlineAlreadyPassedReturnsTheCurrentReading) {
    double now = read_timer_ms();
    double woke = sleep_until_timer_ms(now - 50.0);
    EXPECT_GE(woke, now);
    EXPECT_GE(wait_until_timer_ms(now - 50.0), now);
}

TEST(TimerSleep, SleepingLearnsAMarginAndLowersTheThreadsTimerSlack) {
    // A fresh thread starts with the default slack and the initial margin.
    if (test::on_browser_platform()) GTEST_SKIP() << "the browser build has no threads";
    std::thread([] {
        const int64_t before = os::timer_slack_ns();
        EXPECT_DOUBLE_EQ(wake_margin_ms(), WakeLateness::kInitialMarginMs);
        for (int i = 0; i < 10; ++i) sleep_until_timer_ms(read_timer_ms() + 1.0);
        EXPECT_GE(wake_margin_ms(), WakeLateness::kPaddingMs);
        EXPECT_LE(wake_margin_ms(), WakeLateness::kMaxMarginMs);
        // Systems without a timer slack (-1) have nothing to lower.
        if (before >= 0) {
            const int64_t after = os::timer_slack_ns();
            EXPECT_LE(after, 1000);
            EXPECT_LE(after, before);
        }
    }).join();
}

TEST(TimerSleep, NothingToSleepReturnsAtOnce) {
    // Each of these would otherwise hang the test or sleep for days.
    const double nothing[] = {0.0, 0.999, -5.0, -std::numeric_limits<double>::infinity(),
                              std::nan("")};
    double start = read_timer_ms();
    for (double ms : nothing) {
        sleep_ms(ms);
        doze_ms(ms);
    }
    sleep_until_timer_ms(std::nan(""));
    wait_until_timer_ms(std::nan(""));
    EXPECT_LT(read_timer_ms() - start, 1000.0);
}

}  // namespace
}  // namespace qnb
