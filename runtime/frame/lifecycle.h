// The orderly end of the program. Every way out goes through end_program, which runs at most
// once, tears the engine down in its fixed order and exits the process with code 0.
#pragma once

namespace qnb {

// The program's END. Never returns unless an end is already in progress.
void end_program();
// Releases every service in order (called by end_program); the quit handler runs once.
void shutdown_engine();
// True once end_program has begun.
bool end_in_progress();
// Start-up could not open the window or its context: reports it (log and standard error),
// releases what was started and ends the process with exit code 1.
[[noreturn]] void end_after_failed_start(const char* reason);

}  // namespace qnb
