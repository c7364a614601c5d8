// The frame wait present_frame used before it slept to absolute deadlines, kept so the
// benchmarks can measure the runtime's wait against it in the same run: sleep whole
// milliseconds while more than 7 ms remain, waking 3 ms early, then pump the messages in a
// busy loop until at most 1 ms remains (wait_for_frame_due), on a plain relative sleep.
#pragma once

#include <time.h>  // Required for: nanosleep

#include <cerrno>

#include "bench/former_frame_pacing.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/frame_pacing.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/message_pump.h"

namespace qnb::bench {

// A relative sleep of the whole milliseconds in ms, as the runtime's sleep used to be.
inline void plain_sleep_whole_ms(double ms) {
    if (!(ms >= 1.0)) return;
    long whole = long(ms);
    timespec wait{whole / 1000, (whole % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

class FormerPacingClock final : public PacingClock {
public:
    double now_ms() override { return read_timer_ms(); }
    void sleep(int ms) override { plain_sleep_whole_ms(ms); }
    void pump() override { pump_messages(display(), message_handler()); }
};

// One present_frame whose own wait is already due, followed by the former wait on a schedule
// of its own with the same catch-up rule.
inline void present_frame_with_former_wait() {
    static double due = -1.0;
    OpenGLVoredura* d = display();
    if (d == nullptr) return;
    if (due < 0.0) due = read_timer_ms();
    d->next_frame_due = read_timer_ms();
    present_frame();
    FormerPacingClock clock;
    double now = wait_for_frame_due(due, clock);
    due = next_frame_schedule(due, d->frame_interval, now);
}

}  // namespace qnb::bench
