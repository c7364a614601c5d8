// Frame pacing arithmetic.
#include "runtime/frame/frame_pacing.h"

#include <algorithm>

namespace qnb {

double wait_for_frame_deadline(double next_frame_due, DeadlineClock& clock) {
    if (clock.follows_display_beat()) {
        clock.pump();
        clock.wait_for_beat(next_frame_due);
        clock.pump();
        // Scheduled from the due time even when the beat came a little before it, so that the
        // frames keep their rate.
        return std::max(clock.now_ms(), next_frame_due);
    }
    bool slept = false;
    for (;;) {
        clock.pump();
        double now = clock.now_ms();
        if (!(now < next_frame_due)) return now;
        // One sleep ends the wake margin before the due time; the rest is a spin that keeps
        // pumping messages, so the window answers right up to the frame.
        double wake = next_frame_due - clock.wake_margin_ms();
        if (!slept && now < wake) {
            clock.sleep_until(wake);
            slept = true;
        }
    }
}

double next_frame_schedule(double next_frame_due, double frame_interval, double now) {
    if (!(frame_interval > 0.0)) return next_frame_due;
    double next = next_frame_due + frame_interval;
    if (now > next) next += frame_interval;
    // More than two intervals late: restart from now instead of rushing to catch up.
    if (now > next) next = now + frame_interval;
    return next;
}

}  // namespace qnb
