// end_program: at most once, the registered end routine, then exit code 0.
#include "runtime/core/program_end.h"

#include <cstdlib>

#include "runtime/core/diagnostics.h"

namespace qnb {

namespace {
bool g_end_in_progress = false;
ProgramEndRoutine g_end_routine = nullptr;
}  // namespace

bool end_in_progress() { return g_end_in_progress; }

bool begin_program_end() {
    if (g_end_in_progress) return false;
    g_end_in_progress = true;
    return true;
}

void set_program_end_routine(ProgramEndRoutine routine) { g_end_routine = routine; }

void end_program() {
    // 1. At most once: a second way out (a quit key inside the quit handler) returns.
    if (!begin_program_end()) return;
    // 2-3. The end report and every service released, by the engine that started them.
    if (g_end_routine != nullptr) g_end_routine();
    // 4. The desktop repaints itself here: nothing to ask for.
    // 5. Report and end with code 0; exit handlers run.
    print_out("exit\n");
    std::exit(0);
}

}  // namespace qnb
