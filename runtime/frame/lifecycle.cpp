// end_program and shutdown_engine.
#include "runtime/frame/lifecycle.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/frame/diagnostics.h"

namespace qnb {

namespace {
bool g_end_in_progress = false;
}

void shutdown_engine() {}

void end_program() {
    if (g_end_in_progress) return;
    g_end_in_progress = true;
    shutdown_engine();
    print_out("exit");
    std::exit(0);
}

}  // namespace qnb
