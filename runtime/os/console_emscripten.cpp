// The page has no terminal: standard output and error go to the browser's console, and so
// does the log, whose file only the program can see.
#include "runtime/os/console.h"

#include <emscripten.h>

namespace qnb::os {

void attach_console() {}

void mirror_log_text(const char* text) {
    // One console entry a line; the log's own line ends are dropped.
    EM_ASM({
        var line = UTF8ToString($0);
        console.log(line.endsWith("\n") ? line.slice(0, -1) : line);
    }, text);
}

}  // namespace qnb::os
