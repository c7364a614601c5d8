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
// Suspends the thread; 0 or less returns at once.
void sleep_ms(double ms);

}  // namespace qnb
