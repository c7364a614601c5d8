// The per-frame call and the buffer swap with frame pacing.
#pragma once

#include "runtime/frame/handler_table.h"

namespace qnb {

struct OpenGLVoredura;

// The program calls this once per frame after drawing: frame clock, pause, input, quit keys,
// music repeat, messages, buffer swap, pacing, and the 2D state for the next frame.
void present_frame();
// Shows the back buffer, prepares the next one and waits until the frame is due. Returns 1.
int swap_and_pace(OpenGLVoredura& display, HandlerRoutine handler);

}  // namespace qnb
