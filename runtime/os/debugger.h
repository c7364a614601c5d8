// The debugger: whether one watches the process, and the output it shows.
#pragma once

namespace qnb::os {

bool debugger_attached();
// Sends the text to the debugger's output, unbuffered: standard error, and on Windows also
// the debugger's own output window.
void debug_output(const char* text);

}  // namespace qnb::os
