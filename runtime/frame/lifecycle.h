// Shutting the engine down: the routine end_program runs (core/program_end.h), and the end
// of a start that could not open its window.
#pragma once

namespace qnb {

// The engine's end routine, which end_program runs once the engine is connected
// (frame/engine_hooks.h): the debug-build end report, then shutdown_engine.
void end_engine();
// Releases every service in order (run by end_program); the quit handler runs once.
void shutdown_engine();
// Start-up could not open the window or its context: reports it (log and standard error),
// releases what was started and ends the process with exit code 1.
[[noreturn]] void end_after_failed_start(const char* reason);

}  // namespace qnb
