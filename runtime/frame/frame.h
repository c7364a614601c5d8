// Application frame: start-up and shutdown, window and display, frame loop, diagnostics,
// external programs.
#pragma once

#include "runtime/frame/debug_hook.h"       // line_hook, debugger_break, enter_routine, leave_routine
#include "runtime/frame/diagnostics.h"      // write_log, debug_print, print_out, print_err, assert_value
#include "runtime/frame/display.h"          // OpenGLVoredura, open_display, set_windowed, set_fullscreen, set_screen
#include "runtime/frame/engine_globals.h"   // ProjectSettings, command-line, title and caption strings
#include "runtime/frame/external_programs.h" // start_program, open_document, bind_declarations, read_console_line
#include "runtime/frame/event_listeners.h"  // add_event_listener: see every SDL event
#include "runtime/frame/frame_loop.h"       // present_frame, swap_and_pace
#include "runtime/frame/gl_state.h"         // reset_gl_state, gl_enable_cached
#include "runtime/frame/handler_table.h"    // find_handler, call_handler_by_name
#include "runtime/frame/lifecycle.h"        // end_program, shutdown_engine
#include "runtime/frame/pause_events.h"     // set_pause, set_auto_pause, set_escape_quits, hibernate
#include "runtime/frame/program_entry.h"    // ProgramDescription, run_program, engine_main
#include "runtime/frame/startup.h"          // start_engine
#include "runtime/frame/timer.h"            // read_timer_ms, get_frame_time, set_frame_rate, sleep_ms
#include "runtime/frame/waiting_commands.h" // wait_for_key, wait_for_mouse_click
