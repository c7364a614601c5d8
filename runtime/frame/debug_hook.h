// The statement-level debug hook: current module and statement, the debug block an attached
// debugger reads and writes while the program is stopped, breakpoints and stepping.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"

namespace qnb {

// Run modes while running, and the commands a debugger leaves in run_mode while stopped.
enum DebugRunMode : int32_t {
    kRunToBreakpoint = 0,  // running: only breakpoints stop / command: step over
    kStepping = 1,         // stepping / command: step into
    kStepOut = -1,         // command: run until the current routine returns
    kContinue = 100,       // command: run on to the next breakpoint
};

constexpr int32_t kMaxBreakpoints = 256;

// The block a debugger reads and writes while the program is stopped. Its address is what
// the "BP" message announces.
struct DebugBlock {
    int32_t run_mode = kRunToBreakpoint;
    int32_t call_depth = 0;       // routines entered and not yet left
    int32_t step_depth = 0;       // stepping stops at this depth and above (shallower)
    int32_t stop_requested = 0;   // nonzero: stop at the next statement
    int32_t breakpoint_count = 0; // entries used in the two tables (at most kMaxBreakpoints)
    const void* breakpoint_modules[kMaxBreakpoints] = {};
    int32_t breakpoint_statements[kMaxBreakpoints] = {};
    const void* stop_module = nullptr;  // where the last stop happened
    int32_t stop_statement = 0;
    void* stop_variables = nullptr;     // the stopped routine's variable block
};

DebugBlock& debug_block();
// The module (source file) the program is executing; the statement marker lives with the
// last-error record (statement_marker()).
const void*& current_module();

// Called by a program compiled with debugging support at every statement.
void line_hook(const void* module, int32_t statement, void* variables);
// Called on entry to and exit from each of the program's routines.
void enter_routine();
void leave_routine();

// Tells an attached debugger that the program stopped: "BP" + the block's address. Returns
// false at once when no debugger is attached.
bool debugger_break(const void* block_address);
// "BP" followed by the address in lower-case hex without leading zeros.
RtString breakpoint_message(const void* block_address);

// Steps around the "BP" message that belong to other services. before_message is where the
// mouse device is released (the input layer has no temporary release yet, so it is null by
// default); after_message by default clears the pause, polls the input devices once and asks
// for the window to come to the front at the next frame. Either may be null.
struct DebuggerStopSteps {
    void (*before_message)() = nullptr;
    void (*after_message)() = nullptr;
};
void set_debugger_stop_steps(const DebuggerStopSteps& steps);
void restore_debugger_stop_steps();
// How debugger_break asks whether a debugger is attached; null restores the default
// (debugger_attached()). Lets the stepping rules run without a real tracer.
void set_debugger_probe(bool (*attached)());

}  // namespace qnb
