// The millisecond timer on the monotonic clock and sleeping to deadlines on it.
#include "runtime/core/timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "runtime/core/wake_lateness.h"
#include "runtime/os/clock.h"

namespace qnb {

namespace {
TimerOrigin g_timer;

// Each thread learns its own wake-ups: its timer slack and its load are its own.
thread_local WakeLateness t_wake_lateness;
thread_local bool t_timer_slack_lowered = false;

// The kernel may defer a sleeping thread's wake-up by the thread's timer slack (50 us by
// default) to merge it with others; a microsecond keeps that out of every frame's spin.
constexpr int64_t kTimerSlackNs = 1000;
// Longest single sleep: about 24.8 days, the most the millisecond commands can ask for.
constexpr double kLongestSleepMs = 2147483647.0;

using os::monotonic_ns;

double timer_reading(int64_t raw_ns) { return g_timer.read(double(raw_ns) / 1.0e6); }

void lower_timer_slack() {
    if (t_timer_slack_lowered) return;
    t_timer_slack_lowered = true;
    os::set_timer_slack_ns(kTimerSlackNs);
}
}  // namespace

double TimerOrigin::read(double raw_ms) {
    if (!started_) {
        origin_ = raw_ms;
        started_ = true;
    }
    return raw_ms - origin_;
}

// The monotonic clock always exists here, so there is no coarser fallback to choose.
void init_timer() {}

double read_timer_ms() { return timer_reading(monotonic_ns()); }

double frame_time_between(double previous, double current) {
    double elapsed = current - previous;
    return elapsed > 0.0 ? elapsed : 1.0;
}

double frame_interval_for_rate(int rate) { return rate > 0 ? 1000.0 / rate : 2.0; }

double sleep_until_timer_ms(double wake_ms) {
    int64_t start_ns = monotonic_ns();
    double now = timer_reading(start_ns);
    double wait_ms = wake_ms - now;
    if (!(wait_ms > 0.0)) return now;
    lower_timer_slack();
    int64_t wake_ns = start_ns + int64_t(std::min(wait_ms, kLongestSleepMs) * 1.0e6);
    os::sleep_until_ns(wake_ns);
    int64_t woke_ns = monotonic_ns();
    t_wake_lateness.record(double(woke_ns - wake_ns) / 1.0e6);
    return timer_reading(woke_ns);
}

double wake_margin_ms() { return t_wake_lateness.margin_ms(); }

double wait_until_timer_ms(double deadline_ms) {
    double now = read_timer_ms();
    double wake = deadline_ms - wake_margin_ms();
    if (now < wake) now = sleep_until_timer_ms(wake);
    // The last fraction of a millisecond: spin on the clock.
    while (now < deadline_ms) now = read_timer_ms();
    return now;
}

void sleep_ms(double ms) {
    if (!(ms >= 1.0)) return;
    wait_until_timer_ms(read_timer_ms() + std::floor(std::min(ms, kLongestSleepMs)));
}

void doze_ms(double ms) {
    if (!(ms > 0.0)) return;
    sleep_until_timer_ms(read_timer_ms() + std::min(ms, kLongestSleepMs));
}

}  // namespace qnb
