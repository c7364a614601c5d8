// The clock on CLOCK_MONOTONIC, absolute sleeps with clock_nanosleep, slack through prctl.
#include "runtime/os/clock.h"

#include <sys/prctl.h>  // Required for: PR_SET_TIMERSLACK
#include <time.h>       // Required for: clock_gettime, clock_nanosleep

#include <cerrno>

namespace qnb::os {

int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void sleep_until_ns(int64_t deadline_ns) {
    timespec wake{time_t(deadline_ns / 1000000000), long(deadline_ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr) == EINTR) {
    }
}

// The program shows its frames itself, when it swaps.
bool frames_follow_display_beat() { return false; }

void wait_for_display_frame(int64_t deadline_ns) { sleep_until_ns(deadline_ns); }

void set_timer_slack_ns(int64_t slack_ns) { prctl(PR_SET_TIMERSLACK, (unsigned long)slack_ns, 0, 0, 0); }

int64_t timer_slack_ns() { return int64_t(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)); }

}  // namespace qnb::os
