/*
 * Answers the command line before the runtime starts. help_requested looks only at the first
 * argument; when it matches, main prints help_text to standard output and returns without opening
 * a window.
 */
#include "app/command_line_help.h"

#include <cstring>

namespace qnb::disk {

// Only argv[1] is tested, and only when it exists: with no arguments argc is 1, so argv[1] is
// never read, and "musicdisk x --help" is not a request.
bool help_requested(int argc, char** argv) {
    return argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

const char* help_text() {
    // Adjacent literals join into one constant string that lives for the whole run, so callers
    // must not free it. The keys listed match the player loop's tests, so a key changed there
    // needs changing here too.
    return "usage: musicdisk [--help]\n"
           "\n"
           "Tovrelanquistum, a music disk: thirteen tracks with pictures, a track list and a\n"
           "scrolling greetings screen. It reads its media from the Media folder beside the\n"
           "program and plays the tracks in order; after the last one the greetings scroll.\n"
           "\n"
           "Keys:\n"
           "  Left / Right   previous / next track\n"
           "  Return         pause or resume the music\n"
           "  Tab (held)     the track list\n"
           "  Space (held)   the greetings picture\n"
           "  F              start the second scroller; F again ends it\n"
           "  w              switch between fullscreen (800 x 600) and a desktop-sized window\n"
           "  q              the closing greetings, then the end\n"
           "  Escape         end at once (so do Alt+F4 and closing the window)\n"
           "\n"
           "Environment:\n"
           "  QNB_SCREENSHOT_DIR       save what the disk shows as PNG files into this folder\n"
           "  QNB_SCREENSHOT_SECONDS   seconds between those screenshots (default 3)\n"
           "  QUENBIT_NO_MESSAGE_BOX   1: no message box about a software OpenGL driver\n"
           "                           (the log line is still written)\n"
           "  QUENBIT_GL               OpenGL context: compat (default), core (3.3) or es2\n"
           "  SDL_AUDIODRIVER          SDL's audio driver, e.g. dummy for silence\n"
           "  TMPDIR                   folder of the log and of temporary files (default /tmp;\n"
           "                           on Windows TMP, default the user's temporary folder)\n"
           "\n"
           "Log: $TMPDIR/ErrorLog.txt (/tmp/ErrorLog.txt when TMPDIR is unset; %TMP%\\ErrorLog.txt\n"
           "on Windows), written afresh at every start.\n";
}

}  // namespace qnb::disk
