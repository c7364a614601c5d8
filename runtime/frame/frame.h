// Application frame: start-up and shutdown, opening and switching the window, the window's
// events, the frame loop, pause and wait commands, handler lookup, external programs.
// Layer 7, the roof: uses every folder below; none of them includes it.
#pragma once

#include "runtime/frame/debug_hook.h"        // line_hook, debugger_break, enter_routine, leave_routine
#include "runtime/frame/display.h"           // open_display, set_windowed, set_fullscreen, set_screen
#include "runtime/frame/engine_globals.h"    // ProjectSettings, command-line, title and caption strings
#include "runtime/frame/external_programs.h" // start_program, open_document, bind_declarations, read_console_line
#include "runtime/frame/frame_loop.h"        // present_frame, swap_and_pace
#include "runtime/frame/frame_rate.h"        // get_frame_time, set_frame_rate
#include "runtime/frame/handler_table.h"     // find_handler, call_handler_by_name
#include "runtime/frame/lifecycle.h"         // shutdown_engine, end_after_failed_start
#include "runtime/frame/pause_events.h"      // set_pause, set_auto_pause, set_escape_quits, hibernate
#include "runtime/frame/program_entry.h"     // ProgramDescription, run_program, engine_main
#include "runtime/frame/startup.h"           // start_engine
#include "runtime/frame/waiting_commands.h"  // wait_for_key, wait_for_mouse_click
