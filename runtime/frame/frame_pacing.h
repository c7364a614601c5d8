// Frame pacing arithmetic, kept free of clocks and windows so it can be tested as a pure
// function of the clock readings. The frame wait sleeps to an absolute deadline shortly before
// the frame is due (the wake margin, learned from how late this machine's sleeps wake up) and
// spins the rest, pumping the window's messages before and after the sleep and while it spins.
// Then the schedule advances by one interval (a late frame skips at most one interval before
// the schedule restarts from now). Where the system shows frames on a beat of its own (the
// browser), the wait is one wait for that beat instead, with no spin.
#pragma once

namespace qnb {

// What the frame wait needs from the outside world.
class DeadlineClock {
public:
    virtual ~DeadlineClock() = default;
    virtual double now_ms() = 0;                   // timer reading
    virtual double wake_margin_ms() = 0;           // how long before a deadline sleeps should end
    virtual void sleep_until(double wake_ms) = 0;  // suspend the thread until that reading
    virtual void pump() = 0;                       // handle pending window messages
    // True when frames are shown at the display's beat; the wait then ends at the beat for the
    // frame due at `due_ms` (wait_for_beat), which may come shortly before that time.
    virtual bool follows_display_beat() { return false; }
    virtual void wait_for_beat(double due_ms) { (void)due_ms; }
};

// Waits until the frame is due; returns the time to schedule from (the due time or later).
double wait_for_frame_deadline(double next_frame_due, DeadlineClock& clock);
// The next due time after a frame that ended at now.
double next_frame_schedule(double next_frame_due, double frame_interval, double now);

}  // namespace qnb
