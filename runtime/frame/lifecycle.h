// The orderly end of the program. Every way out goes through end_program, which runs at most
// once, tears the engine down in its fixed order and exits the process with code 0.
#pragma once

namespace qnb {

// The program's END. Never returns unless an end is already in progress.
void end_program();
// Releases every service in order (called by end_program).
void shutdown_engine();

}  // namespace qnb
