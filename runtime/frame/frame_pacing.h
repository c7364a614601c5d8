// Frame pacing arithmetic, kept free of clocks and windows so it can be tested as a pure
// function of the clock readings: sleep only when more than 7 ms remain, wake 3 ms early,
// pump messages in a busy loop for the rest, then advance the schedule by one interval
// (a late frame skips at most one interval before the schedule restarts from now).
#pragma once

namespace qnb {

// What the waiting loop needs from the outside world.
class PacingClock {
public:
    virtual ~PacingClock() = default;
    virtual double now_ms() = 0;      // timer reading
    virtual void sleep(int ms) = 0;   // suspend the thread
    virtual void pump() = 0;          // handle pending window messages
};

// Runs the waiting loop until the frame is due; returns the time to schedule from.
double wait_for_frame_due(double next_frame_due, PacingClock& clock);
// The next due time after a frame that ended at now.
double next_frame_schedule(double next_frame_due, double frame_interval, double now);

}  // namespace qnb
