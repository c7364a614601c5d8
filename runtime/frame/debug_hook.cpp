// line_hook, the debug block and the breakpoint message.
#include "runtime/frame/debug_hook.h"

#include <cstdio>

#include "runtime/core/diagnostics.h"
#include "runtime/core/last_error.h"
#include "runtime/frame/pause_events.h"
#include "runtime/input/sdl_input_devices.h"

namespace qnb {

namespace {
// After a stop the program resumes fresh: not paused, input read anew, window to the front.
void resume_after_stop() {
    set_pause(0);
    poll_input_devices();
    request_activation();
}

DebuggerStopSteps g_stop_steps{nullptr, &resume_after_stop};
bool (*g_debugger_probe)() = nullptr;

bool at_breakpoint(const DebugBlock& block, const void* module, int32_t statement) {
    // The debugger writes the count; never trust it beyond the tables.
    int32_t count = block.breakpoint_count;
    if (count > kMaxBreakpoints) count = kMaxBreakpoints;
    for (int32_t n = 0; n < count; ++n)
        if (block.breakpoint_modules[n] == module && block.breakpoint_statements[n] == statement) return true;
    return false;
}
}  // namespace

DebugBlock& debug_block() {
    static DebugBlock block;
    return block;
}

const void*& current_module() {
    static const void* module = nullptr;
    return module;
}

void set_debugger_stop_steps(const DebuggerStopSteps& steps) { g_stop_steps = steps; }
void restore_debugger_stop_steps() { g_stop_steps = DebuggerStopSteps{nullptr, &resume_after_stop}; }
void set_debugger_probe(bool (*attached)()) { g_debugger_probe = attached; }

void enter_routine() { ++debug_block().call_depth; }
void leave_routine() { --debug_block().call_depth; }

RtString breakpoint_message(const void* block_address) {
    char text[32];
    std::snprintf(text, sizeof text, "BP%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(block_address)));
    return RtString(text);
}

bool debugger_break(const void* block_address) {
    if (!(g_debugger_probe ? g_debugger_probe() : debugger_attached())) return false;
    if (g_stop_steps.before_message) g_stop_steps.before_message();
    // The debugger stops the process at this write and edits the block before it returns;
    // the newline ends the message on the stream.
    RtString message = breakpoint_message(block_address);
    message.append_char('\n');
    print_err(message);
    if (g_stop_steps.after_message) g_stop_steps.after_message();
    return true;
}

void line_hook(const void* module, int32_t statement, void* variables) {
    current_module() = module;
    statement_marker() = statement;
    DebugBlock& block = debug_block();
    const bool due = block.stop_requested != 0 ||
                     (block.run_mode != kRunToBreakpoint && block.step_depth >= block.call_depth) ||
                     at_breakpoint(block, module, statement);
    if (!due) return;

    block.stop_module = module;
    block.stop_statement = statement;
    block.stop_variables = variables;
    const bool stopped = debugger_break(&block);
    block.stop_requested = 0;
    // Without a debugger nobody left a command: the mode stays as it was, so a breakpoint
    // does not turn an undebugged run into stepping.
    if (!stopped) return;
    switch (block.run_mode) {
        case kRunToBreakpoint:
            block.run_mode = kStepping;
            block.step_depth = block.call_depth;
            break;
        case kStepping:
            block.run_mode = kStepping;
            block.step_depth = block.call_depth + 1;
            break;
        case kStepOut:
            block.run_mode = kStepping;
            block.step_depth = block.call_depth - 1;
            break;
        case kContinue:
            block.run_mode = kRunToBreakpoint;
            block.step_depth = 0;
            break;
        default:
            break;  // an unknown command is left as it is
    }
}

}  // namespace qnb
