// The millisecond timer on the monotonic clock, frame-interval arithmetic and sleeping.
#pragma once

namespace qnb {

// Pure timer arithmetic: the first reading becomes the origin and reads 0.
class TimerOrigin {
public:
    double read(double raw_ms);

private:
    double origin_ = 0.0;
    bool started_ = false;
};

// Prepares the timer (start-up); readings begin at 0 from the first one.
void init_timer();
// Milliseconds since the first reading.
double read_timer_ms();
// Current minus previous frame time; 1 when that is 0 or less (never 0 or negative).
double frame_time_between(double previous, double current);
// Frame interval for a rate: 1000 / rate for a positive rate, 2.0 ms otherwise.
double frame_interval_for_rate(int rate);

// Sleeps until the timer reads wake_ms (an absolute deadline, so an interrupted sleep does not
// end late) and learns from how late the thread woke. Returns the reading on waking: wake_ms
// or a little after; at once when that time has passed.
double sleep_until_timer_ms(double wake_ms);
// How long before a deadline this thread's sleeps should end so that a spin finishes on time.
double wake_margin_ms();
// Returns when the timer reads deadline_ms: sleeps until the wake margin before it, then spins.
// Returns the reading at the end.
double wait_until_timer_ms(double deadline_ms);
// Suspends the thread for the whole milliseconds of ms, ending on time; 0 or less returns at once.
void sleep_ms(double ms);
// Suspends the thread for about ms, waking up to a fraction of a millisecond late: for idle
// passes, where an exact end is not worth a spin.
void doze_ms(double ms);

}  // namespace qnb
