// Runs a program the way a user would from a shell: its own arguments, environment changes,
// working folder, standard output and standard error kept apart, and a time limit after which
// it is killed, so a program that hangs fails its test instead of stalling the suite.
#pragma once

#include <string>
#include <vector>

namespace qnb::test {

struct ChildRun {
    std::vector<std::string> args;         // args[0] is the program (searched on PATH)
    std::vector<std::string> set_env;      // NAME=value entries added or replacing inherited ones
    std::vector<std::string> unset_env;    // names removed from the inherited environment
    std::string working_dir;               // empty: the test's own
    double timeout_seconds = 60.0;
};

struct ChildResult {
    int exit_code = -1;  // -1 when it could not start, was killed by a signal or timed out
    bool timed_out = false;
    std::string out, err;
};

ChildResult run_child(const ChildRun& run);

}  // namespace qnb::test
