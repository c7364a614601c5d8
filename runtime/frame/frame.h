// Application frame: start-up and shutdown, window and display, frame loop, diagnostics,
// external programs.
#pragma once

#include "runtime/frame/diagnostics.h"
#include "runtime/frame/lifecycle.h"
