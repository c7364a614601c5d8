// How the examples end by themselves, so that tests can run them with nobody at the keyboard:
// with QNB_EXAMPLE_FRAMES=N in the environment an example ends after N frames, first saving
// its last frame to the picture file QNB_EXAMPLE_SHOT names (.png, .jpg or .bmp). The pictures
// in docs/examples/ were made this way. Without the variables an example runs until Escape.
#pragma once

#include "runtime/quenbit.h"

namespace example {

// Call once a frame, just before qnb::present_frame(): the frame drawn so far is the one saved.
inline void end_after_frames_if_asked() {
    static const int32_t frames_to_run = qnb::text_to_int(qnb::get_environment("QNB_EXAMPLE_FRAMES"));
    static int32_t frames_drawn = 0;
    if (frames_to_run <= 0) return;
    // Nobody is watching: another window taking the focus must not pause the example.
    if (frames_drawn == 0) qnb::set_auto_pause(0);
    if (++frames_drawn < frames_to_run) return;
    const qnb::RtString picture = qnb::get_environment("QNB_EXAMPLE_SHOT");
    if (!picture.empty() && !qnb::save_screen(picture)) qnb::print_err("could not save the picture\n");
    qnb::end_program();
}

}  // namespace example
