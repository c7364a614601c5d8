// The disk's event handlers, called by the runtime by name.
#pragma once

#include "runtime/frame/handler_table.h"

namespace qnb::disk {

// "QNB_ON_PAUSE": keeps the disk running when the window loses the focus.
void QNB_ON_PAUSE();
// "QNB_ON_QUIT": "bye, bye" for half a second on every way out.
void QNB_ON_QUIT();

// The handler table handed to the runtime, ended by a null routine.
extern const HandlerEntry kHandlerTable[];

}  // namespace qnb::disk
