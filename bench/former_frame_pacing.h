// The frame wait's arithmetic as it was for a sleep trusted only to the millisecond (one that
// may wake up to 15 ms late): sleep only when more than 7 ms remain, wake 3 ms early, pump
// messages in a busy loop until at most 1 ms remains. present_frame no longer uses it; the
// benchmarks measure the frame wait against it, and its tests keep it what it was.
#pragma once

namespace qnb::bench {

class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double now_ms() = 0;     // timer reading
    virtual void sleep(int ms) = 0;  // suspend the thread
    virtual void pump() = 0;         // handle pending window messages
};

// Runs the former waiting loop until the frame is due; returns the time to schedule from.
inline double wait_for_frame_due(double next_frame_due, PacingClock& clock) {
    for (;;) {
        clock.pump();
        double now = clock.now_ms();
        double remaining = next_frame_due - now;
        if (remaining > 7.0) {
            // Sleep wakes 3 ms early: its precision is not trusted for the last milliseconds.
            double sleep_for = remaining - 3.0;
            clock.sleep(int(sleep_for));
            if (sleep_for > 1.0) continue;
            return now + sleep_for;
        }
        if (remaining > 1.0) continue;  // busy wait, still pumping messages
        return now;
    }
}

}  // namespace qnb::bench
