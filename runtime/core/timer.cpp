// The millisecond timer on the monotonic clock.
#include "runtime/core/timer.h"

#include <cerrno>
#include <ctime>

namespace qnb {

namespace {
TimerOrigin g_timer;

double monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1.0e6;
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

double read_timer_ms() { return g_timer.read(monotonic_ms()); }

double frame_time_between(double previous, double current) {
    double elapsed = current - previous;
    return elapsed > 0.0 ? elapsed : 1.0;
}

double frame_interval_for_rate(int rate) { return rate > 0 ? 1000.0 / rate : 2.0; }

void sleep_ms(double ms) {
    if (!(ms >= 1.0)) return;
    if (ms > 2147483647.0) ms = 2147483647.0;
    long whole = long(ms);
    timespec wait{whole / 1000, (whole % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace qnb
