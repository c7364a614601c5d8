// Start-up of the music disk and making its media: the time from starting the program to the
// title picture on screen, and the time the generator takes for the album and the test album.
//
//   scripts/with-display.sh build/bench/bench_app_startup
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Elapsed seconds since t on the steady clock, so changes to the wall clock cannot skew a timing.
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Passes the child a copy of this process's environment with extra_env appended after it. With
// quiet set, the child's stdout and stderr go to /dev/null. Returns -1 if the spawn fails.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env, bool quiet) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pointers point into env, which must stay unchanged until posix_spawnp has returned.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // posix_spawnp looks up argv[0] on PATH and returns an error number instead of setting errno,
    // so any nonzero result counts as failure.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the child and returns its exit code. If spawning failed, status stays -1, which
// WIFEXITED does not count as an exit, so the result is -1, as it is for a child ended by a
// signal.
int run(const std::vector<std::string>& args, bool quiet = true) {
    pid_t pid = spawn(args, {}, quiet);
    int status = -1;
    if (pid > 0) waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Quotes each argument, runs the command through the shell with stderr discarded, and returns
// everything it printed. It returns an empty string if popen fails.
std::string capture(const std::vector<std::string>& args) {
    std::string command;
    for (const std::string& a : args) command += "'" + a + "' ";
    std::string out;
    if (FILE* p = popen((command + "2>/dev/null").c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, p)) out += buffer;
        pclose(p);
    }
    return out;
}

// Xlib at run time, so the benchmark needs no link-time X11.
struct Xlib {
    // Members are initialised in declaration order, so lib is loaded before the lookups below.
    // Without the library, or without a symbol, the pointer is null, and main checks it.
    void* lib = dlopen("libX11.so.6", RTLD_NOW);
    Display* (*open)(const char*) = lib ? reinterpret_cast<Display* (*)(const char*)>(dlsym(lib, "XOpenDisplay")) : nullptr;
    XImage* (*get_image)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) =
        lib ? reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
                  dlsym(lib, "XGetImage"))
            : nullptr;
    XErrorHandler (*set_handler)(XErrorHandler) =
        lib ? reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(dlsym(lib, "XSetErrorHandler")) : nullptr;
};

// Seconds from starting the disk until its window shows the title picture. The disk runs on
// the test album, whose title picture is one flat colour, so the check is exact.
double time_to_title(const fs::path& program, Xlib& x, Display* display) {
    const auto start = Clock::now();
    const pid_t pid = spawn({program.string()}, {"SDL_AUDIODRIVER=dummy", "QUENBIT_NO_MESSAGE_BOX=1"}, true);
    if (pid <= 0) return -1;
    double seconds = -1;
    // Polls until a match or 30 seconds pass; seconds stays -1 if the title never appears.
    while (since(start) < 30.0 && seconds < 0) {
        const std::string ids = capture({"xdotool", "search", "--pid", std::to_string(pid)});
        // xdotool prints one decimal window id per line. A last line without a newline gives npos,
        // and substr then takes the rest. A blank or unparsable line gives 0 and is skipped.
        for (size_t at = 0; at < ids.size() && seconds < 0;) {
            const size_t end = ids.find('\n', at);
            const unsigned long id = std::strtoul(ids.substr(at, end - at).c_str(), nullptr, 10);
            at = end == std::string::npos ? ids.size() : end + 1;
            if (id == 0) continue;
            // XGetImage returns null while the window cannot be read yet. main's error handler
            // keeps that from ending the program, so the loop simply tries again.
            if (XImage* image = x.get_image(display, id, 200, 150, 400, 300, AllPlanes, ZPixmap)) {
                long hits = 0;
                // Samples every tenth pixel in both directions: 30 rows times 40 columns is 1200
                // samples, of which more than 1100 must match.
                for (int y = 0; y < 300; y += 10) {
                    for (int xx = 0; xx < 400; xx += 10) {
                        // The title colour R 0x60, G 0x40, B 0x20, within JPEG's error.
                        const unsigned long p = image->f.get_pixel(image, xx, y);
                        // Reads the pixel as 8-bit red, green and blue at bits 16, 8 and 0.
                        const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                        hits += std::abs(r - 0x60) < 12 && std::abs(g - 0x40) < 12 && std::abs(b - 0x20) < 12;
                    }
                }
                image->f.destroy_image(image);
                if (hits > 1100) seconds = since(start);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The disk gets no chance to finish; waitpid reaps it so no zombie is left between runs.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return seconds;
}

}  // namespace

int main() {
    // /proc/self/exe is this program in <build>/bench; two parent_path calls give <build>.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path program = build / "app" / "musicdisk";
    const fs::path generator = build / "tools" / "mediagen" / "mediagen";
    // The process id keeps concurrent benchmark runs from sharing a folder.
    const fs::path scratch = fs::temp_directory_path() / ("qnb-bench-media-" + std::to_string(getpid()));

    std::printf("media generation (%u hardware threads)\n", std::thread::hardware_concurrency());
    for (const char* mode : {"album", "test album"}) {
        const bool test = std::string(mode) == "test album";
        const auto t = Clock::now();
        std::vector<std::string> args = {generator.string(), scratch.string()};
        if (test) args.push_back("--test");
        const int status = run(args);
        const double wall = since(t);
        std::uintmax_t bytes = 0;
        // Adds up only the entries directly in the folder, not anything below them.
        for (const auto& entry : fs::directory_iterator(scratch)) bytes += entry.file_size();
        std::printf("  %-10s %6.2f s  %6.1f MiB  (exit %d)\n", mode, wall, bytes / 1048576.0, status);
        // Removing the folder gives the test album an empty folder, as the album had.
        fs::remove_all(scratch);
    }

    const char* display_name = std::getenv("DISPLAY");
    Xlib x;
    Display* display = display_name && x.open ? x.open(display_name) : nullptr;
    if (!display || !x.get_image) {
        std::printf("no display: run through scripts/with-display.sh for the start-up time\n");
        return 0;
    }
    // A captureless lambda converts to the handler's function pointer. Returning 0 ignores each X
    // error instead of letting Xlib's default handler end the program.
    x.set_handler([](Display*, XErrorEvent*) { return 0; });
    // The disk with the test album beside it.
    const fs::path folder = scratch.string() + "-disk";
    fs::create_directories(folder);
    std::error_code error;
    // A hard link avoids copying the binary; copying is the fallback if linking fails, for example
    // across file systems.
    fs::create_hard_link(program, folder / "musicdisk", error);
    if (error) fs::copy_file(program, folder / "musicdisk", error);
    run({generator.string(), (folder / "Media").string(), "--test"});
    std::vector<double> times;
    for (int n = 0; n < 5; ++n) times.push_back(time_to_title(folder / "musicdisk", x, display));
    fs::remove_all(folder);
    // After sorting, indexes 2, 0 and 4 are the median, best and worst of the five runs. A run
    // that timed out is -1 and sorts to the front.
    std::sort(times.begin(), times.end());
    std::printf("start to title picture on screen: median %.3f s, best %.3f s, worst %.3f s (5 runs)\n", times[2],
                times[0], times[4]);
    return 0;
}
