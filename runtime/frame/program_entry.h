// How a program hands itself to the runtime: its settings, title, event handlers and main
// routine, and the entry that runs it.
//
//   static int main_routine() { while (true) { /* draw */ qnb::present_frame(); } }
//   int main(int argc, char** argv) {
//       qnb::ProgramDescription program;
//       program.title = "My game";
//       program.main_routine = main_routine;
//       return qnb::run_program(argc, argv, program);
//   }
#pragma once

#include <string>

#include "runtime/frame/engine_globals.h"
#include "runtime/frame/handler_table.h"

namespace qnb {

struct ProgramDescription {
    ProjectSettings settings;                 // window size, fullscreen, frame rate, ...
    const char* title = "Quenbit";            // window caption
    const HandlerEntry* handlers = nullptr;   // event handlers, ended by a null routine
    int (*main_routine)() = nullptr;          // the program itself
};
using ProgramInstance = const ProgramDescription*;

// Show command used when the system gives none.
inline constexpr int kDefaultShowCommand = 10;

// Runs the program: start-up, main routine, end_program. Never returns: the process ends
// with exit code 0 (or 1 when the window cannot be opened).
int run_program(int argc, char** argv, const ProgramDescription& program);
// The engine's entry: fills the command line, applies the settings, starts the engine, runs
// the main routine and ends the program.
int engine_main(ProgramInstance instance, ProgramInstance previous_instance,
                const char* command_tail, int show_command);

// The command line after the program's name and the blanks and tabs that follow it.
const char* command_tail(const char* command_line);
// The whole command line of the process as one text (arguments with blanks are quoted).
std::string os_command_line();

}  // namespace qnb
