// The message pump: takes every pending SDL event, offers it to the program's message hook,
// the event listeners and the window procedure.
#pragma once

#include "runtime/frame/handler_table.h"

namespace qnb {

struct OpenGLVoredura;

// Handles every pending event; with a handler, the handler runs before each event is taken
// from the queue. Always returns 1 (a quit request ends the program through end_program).
int pump_messages(OpenGLVoredura* display, HandlerRoutine handler);

}  // namespace qnb
