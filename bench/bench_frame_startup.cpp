// Start-up: time from process start to the first presented frame of a program on the
// runtime, beside a minimal SDL program that opens an OpenGL window and presents once.
// Both run as child processes of this one (the same binary in another mode), in turns.
//
//   scripts/with-display.sh build-frame/bench/bench_frame_startup [rounds]
#include <SDL.h>
#include <GL/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "runtime/frame/frame_loop.h"
#include "runtime/frame/program_entry.h"

// Declared so spawn_child can copy the parent's environment, including the TMPDIR and other
// variables main sets, into each child.
extern char** environ;

namespace {

// CLOCK_MONOTONIC is one system-wide clock, so a child's reading minus the parent's spawn time
// gives a real interval.
double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
}

// The child reports its readings on the pipe named by this variable.
void report(const char* what) {
    const char* fd_text = std::getenv("QNB_BENCH_FD");
    // Run directly rather than spawned, the process has no such variable and reports nothing.
    if (fd_text == nullptr) return;
    char line[64];
    // Builds a line such as "frame 81234.567\n", which spawn_child finds by its leading word.
    int n = std::snprintf(line, sizeof line, "%s %.3f\n", what, now_ms());
    if (write(std::atoi(fd_text), line, size_t(n)) < 0) std::perror("write");
}

int runtime_main() {
    report("main");          // the engine has started (window shown)
    qnb::present_frame();    // the program's first frame
    report("frame");
    return 0;
}

int run_runtime_child(char** argv) {
    qnb::ProgramDescription program;
    program.settings.screen_width = 640;
    program.settings.screen_height = 480;
    program.title = "startup bench";
    program.main_routine = runtime_main;
    // Passing 1 as the count hands run_program only argv[0], not the mode flag.
    return qnb::run_program(1, argv, program);
}

int run_plain_child() {
    // Every failure returns before "frame" is reported, so the parent sees frame_ms of -1 and
    // stops the benchmark.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("plain", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) return 1;
    // Reported once the window and context exist, to match the runtime child's "main" point.
    report("main");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    report("frame");
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// A value of -1 means the reading never arrived. This happens when pipe or spawn fails or the
// child wrote no such line.
struct Reading {
    double main_ms = -1;
    double frame_ms = -1;
};

Reading spawn_child(const char* self, const char* mode) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // The pipe is made without close-on-exec, so the write end survives into the child under the
    // same number.
    std::string fd_var = "QNB_BENCH_FD=" + std::to_string(fds[1]);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(fd_var.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to /dev/null so nothing it prints mixes into the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* args[] = {const_cast<char*>(self), const_cast<char*>(mode), nullptr};
    // Taken just before posix_spawn, so both readings include process creation, exec and library
    // loading.
    double start = now_ms();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, self, &actions, nullptr, args, env.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or the read loop below would never see end of file.
    close(fds[1]);
    Reading reading;
    if (rc == 0) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
        int status = 0;
        // Reaps the child; its exit status is not checked, only the readings matter.
        waitpid(pid, &status, 0);
        double at = 0;
        // With start 1000.0 and the line "main 1234.5", main_ms becomes 234.5.
        if (const char* m = std::strstr(text.c_str(), "main "); m && std::sscanf(m + 5, "%lf", &at) == 1)
            reading.main_ms = at - start;
        if (const char* f = std::strstr(text.c_str(), "frame "); f && std::sscanf(f + 6, "%lf", &at) == 1)
            reading.frame_ms = at - start;
    }
    close(fds[0]);
    return reading;
}

// Takes a copy to sort. With an even count it returns the upper middle, e.g. index 2 of 4; empty
// gives -1.
double median(std::vector<double> values) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--runtime") == 0) return run_runtime_child(argv);
    if (argc > 1 && std::strcmp(argv[1], "--plain") == 0) return run_plain_child();

    // A non-numeric argument gives atoi 0, which max raises to 1 round.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    char folder[] = "/tmp/qnb_bench_startup_XXXXXX";
    // Children inherit this TMPDIR through environ, and the folder is removed at the end.
    if (mkdtemp(folder) != nullptr) setenv("TMPDIR", (std::string(folder) + "/").c_str(), 1);
    setenv("QUENBIT_NO_MESSAGE_BOX", "1", 1);
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer and size minus one keep the path
    // terminated.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 1;

    std::vector<double> rt_main, rt_frame, plain_main, plain_frame;
    for (int i = 0; i < rounds; ++i) {
        // Runtime and plain children alternate each round, so changing machine load falls on both
        // alike.
        Reading r = spawn_child(self, "--runtime");
        Reading p = spawn_child(self, "--plain");
        if (r.frame_ms < 0 || p.frame_ms < 0) {
            std::fprintf(stderr, "a child failed to start (no display?)\n");
            return 1;
        }
        rt_main.push_back(r.main_ms);
        rt_frame.push_back(r.frame_ms);
        plain_main.push_back(p.main_ms);
        plain_frame.push_back(p.frame_ms);
    }
    std::printf("start-up, median of %d runs each (ms from spawn)\n", rounds);
    std::printf("%-34s %14s %20s\n", "program", "ready to draw", "first frame shown");
    std::printf("%-34s %14.1f %20.1f\n", "runtime (start_engine, present_frame)",
                median(rt_main), median(rt_frame));
    std::printf("%-34s %14.1f %20.1f\n", "plain SDL + OpenGL window", median(plain_main),
                median(plain_frame));
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
