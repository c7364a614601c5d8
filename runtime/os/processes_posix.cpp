// Processes through posix_spawnp and waitpid; documents through xdg-open.
#include "runtime/os/processes.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The child gets the current environment from `environ`, the same table the program itself reads.
extern char** environ;

namespace qnb::os {

ProcessId current_process_id() { return ProcessId(::getpid()); }

bool can_start_processes() { return true; }

ProcessId start_process(const std::vector<std::string>& words) {
    if (words.empty()) return 0;
    std::vector<char*> argv;
    // The pointers borrow `words`' strings, which stay alive until the spawn returns; the list
    // ends with the null entry posix_spawnp needs.
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks `argv[0]` up in PATH; any nonzero error number is turned into process id
    // 0.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
    return ProcessId(pid);
}

// With WNOHANG, 0 means still running. The child's id means it has ended and been reaped. -1 (not
// a child, or already reaped) also counts as finished.
bool process_finished(ProcessId process) { return waitpid(pid_t(process), nullptr, WNOHANG) != 0; }

int wait_for_process(ProcessId process) {
    int status = 0;
    // A signal that interrupts the wait only restarts it.
    while (waitpid(pid_t(process), &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Death by signal is reported as 128 plus the signal number, so SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 0;
}

ProcessId hand_to_desktop(const std::string& document) { return start_process({"xdg-open", document}); }

}  // namespace qnb::os
