// The orderly end of the program. Every way out, the fatal errors of the lower layers (a
// bounds error, out of memory, a failed assertion) included, goes through end_program, which
// runs at most once and exits the process with code 0. What ending must release is known only
// to the engine above, which registers it as the end routine when it starts.
#pragma once

namespace qnb {

// The program's END. Never returns unless an end is already in progress.
void end_program();
// True once the end has begun.
bool end_in_progress();
// Marks the end as begun; false when it had begun already (only the first caller ends).
bool begin_program_end();

// What end_program runs before it exits: the end report and the release of every service.
using ProgramEndRoutine = void (*)();
void set_program_end_routine(ProgramEndRoutine routine);

}  // namespace qnb
