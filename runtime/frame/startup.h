// The ordered start-up of every runtime service.
#pragma once

#include "runtime/frame/display.h"

namespace qnb {

// Runs the start-up sequence; false when the window or its OpenGL context cannot be opened
// (later steps are then skipped).
bool start_engine(ProgramInstance instance, int show_command, const char* caption);

}  // namespace qnb
