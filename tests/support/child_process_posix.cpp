/*
 * Runs a child program through posix_spawnp with its standard output and error sent to two fresh
 * temporary files, and its input read from /dev/null. child_environment builds the child's
 * environment from the inherited one plus the run's changes. The parent polls waitpid every 20 ms
 * until the child ends or the deadline passes, and kills the child if it passes. The files are
 * then read back by name into the result and removed.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

// environ is the process's own environment, which child_environment copies from.
extern char** environ;

namespace qnb::test {
namespace {

// This is the text before the first '='; an entry without '=' is taken whole.
std::string name_of(const std::string& entry) { return entry.substr(0, entry.find('=')); }

// An inherited entry is dropped when its name is in unset_env or is set by set_env, and the
// set_env entries are then appended in order. Names are compared case-sensitively, so setting PATH
// replaces the inherited PATH, which moves to the end.
std::vector<std::string> child_environment(const ChildRun& run) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string name = name_of(*e);
        bool dropped = false;
        for (const std::string& gone : run.unset_env) dropped |= name == gone;
        for (const std::string& entry : run.set_env) dropped |= name == name_of(entry);
        if (!dropped) env.emplace_back(*e);
    }
    env.insert(env.end(), run.set_env.begin(), run.set_env.end());
    return env;
}

// Reads the whole file as bytes.
std::string slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

ChildResult run_child(const ChildRun& run) {
    ChildResult result;
    // With no program to run, exit_code stays -1 and nothing is spawned.
    if (run.args.empty()) return result;
    // Output goes to files, not pipes: a chatty child can never block on a full pipe.
    char out_name[] = "/tmp/qnb-child-out-XXXXXX";
    char err_name[] = "/tmp/qnb-child-err-XXXXXX";
    // mkstemp rewrites the XXXXXX part in place, so out_name and err_name hold the real names used
    // later for reading and removal.
    const int out_fd = mkstemp(out_name);
    const int err_fd = mkstemp(err_name);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    // With stdin on /dev/null, a child that reads input sees end of file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!run.working_dir.empty()) posix_spawn_file_actions_addchdir_np(&actions, run.working_dir.c_str());

    std::vector<std::string> env = child_environment(run);
    // argv needs mutable char*, so args and env are copied. The copies must outlive the spawn
    // call.
    std::vector<std::string> args = run.args;
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    // If either temporary file could not be made, nothing is spawned and the result keeps
    // exit_code -1.
    const bool started = out_fd >= 0 && err_fd >= 0 &&
                         posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (started) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(run.timeout_seconds);
        int status = 0;
        for (;;) {
            // With WNOHANG, waitpid returns 0 while the child still runs, so the loop polls
            // instead of blocking.
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // The blocking waitpid after SIGKILL reaps the killed child so that it does not
                // linger as a zombie.
                waitpid(pid, &status, 0);
                result.timed_out = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Only a normal exit sets exit_code; a child ended by a signal keeps -1.
        if (!result.timed_out && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    }
    if (out_fd >= 0) close(out_fd);
    if (err_fd >= 0) close(err_fd);
    // The output is read through the file names, after the parent's descriptors have been closed.
    result.out = slurp(out_name);
    result.err = slurp(err_name);
    std::remove(out_name);
    std::remove(err_name);
    return result;
}

}  // namespace qnb::test
