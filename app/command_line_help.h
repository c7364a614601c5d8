// What `musicdisk --help` prints: the keys, the environment variables the disk and the runtime
// read, and where the log goes. Printed before the engine starts, so no window opens.
#pragma once

namespace qnb::disk {

// True when the first argument is "--help" or "-h".
bool help_requested(int argc, char** argv);
// The whole help text, ending in a newline.
const char* help_text();

}  // namespace qnb::disk
