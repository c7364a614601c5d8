// The frame time programs read and the frame-rate setting, over the frame clock and the
// display's frame interval.
#pragma once

namespace qnb {

// Current minus previous frame time; 1 when that is 0 or less (never 0 or negative).
double get_frame_time();
// Sets the display's frame interval (the rate is truncated to an integer first).
void set_frame_rate(double rate);

}  // namespace qnb
