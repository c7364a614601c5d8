// get_frame_time and set_frame_rate.
#include "runtime/frame/frame_rate.h"

#include "runtime/core/timer.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/gl/display_object.h"

namespace qnb {

double get_frame_time() {
    return frame_time_between(frame_clock().previous, frame_clock().current);
}

void set_frame_rate(double rate) {
    // Clamp before truncating so that huge or NaN rates cannot overflow the conversion.
    int whole = 0;
    if (rate >= 2147483647.0) whole = 2147483647;
    else if (rate > 0.0) whole = int(rate);
    if (OpenGLVoredura* d = display()) d->frame_interval = frame_interval_for_rate(whole);
}

}  // namespace qnb
