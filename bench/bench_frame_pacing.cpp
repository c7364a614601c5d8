// Frame pacing: 600 empty frames at 60 fps through present_frame, beside a plain loop that
// swaps and sleeps the remaining time. Prints the frame intervals' median, 99th percentile
// and worst deviation from 1000/60 ms, and the process's CPU time per second of wall time.
//
//   scripts/with-display.sh build-frame/bench/bench_frame_pacing [frames]
#include <SDL.h>
#include <GL/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/process_figures.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/frame_loop.h"

namespace {

constexpr double kInterval = 1000.0 / 60.0;

struct Figures {
    double median, p99, worst, cpu_per_second;
};

Figures measure(int frames, void (*frame)()) {
    std::vector<double> stamps;
    stamps.reserve(frames + 1);
    frame();  // settle the schedule first
    double cpu_start = qnb::bench::process_cpu_ms();
    stamps.push_back(qnb::read_timer_ms());
    for (int i = 0; i < frames; ++i) {
        frame();
        stamps.push_back(qnb::read_timer_ms());
    }
    double wall = stamps.back() - stamps.front();
    double cpu = qnb::bench::process_cpu_ms() - cpu_start;
    std::vector<double> intervals;
    std::vector<double> deviations;
    for (size_t i = 1; i < stamps.size(); ++i) {
        intervals.push_back(stamps[i] - stamps[i - 1]);
        deviations.push_back(std::fabs(intervals.back() - kInterval));
    }
    std::sort(intervals.begin(), intervals.end());
    std::vector<double> sorted_dev = deviations;
    std::sort(sorted_dev.begin(), sorted_dev.end());
    Figures f{};
    f.median = intervals[intervals.size() / 2];
    f.p99 = intervals[std::min(intervals.size() - 1, size_t(intervals.size() * 0.99))];
    f.worst = sorted_dev.back();
    f.cpu_per_second = cpu / (wall / 1000.0);
    return f;
}

void runtime_frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    qnb::present_frame();
}

// The plain alternative: swap, handle events, sleep until the next sixtieth.
double g_plain_due = 0.0;
void plain_frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(qnb::display()->window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    double now = qnb::read_timer_ms();
    if (g_plain_due == 0.0) g_plain_due = now;
    g_plain_due += kInterval;
    if (g_plain_due > now) qnb::sleep_ms(g_plain_due - now);
    if (g_plain_due < now) g_plain_due = now;
}

void print(const char* name, const Figures& f) {
    std::printf("%-28s %10.3f %10.3f %12.3f %14.1f\n", name, f.median, f.p99, f.worst,
                f.cpu_per_second);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    // The log goes to a private folder; no message box about a software driver.
    char folder[] = "/tmp/qnb_bench_pacing_XXXXXX";
    if (mkdtemp(folder) != nullptr) setenv("TMPDIR", (std::string(folder) + "/").c_str(), 1);
    setenv("QUENBIT_NO_MESSAGE_BOX", "1", 1);

    qnb::OpenGLVoredura& d = qnb::create_display();
    if (!qnb::open_display(d, nullptr, 640, 480, 0, 60, 0, 0)) {
        std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    qnb::set_windowed(d);
    // Without vertical sync, so the pacing itself is what is measured.
    SDL_GL_SetSwapInterval(0);

    std::printf("%d empty frames at 60 fps (target interval %.3f ms), renderer %s\n", frames,
                kInterval, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("%-28s %10s %10s %12s %14s\n", "loop", "median ms", "p99 ms",
                "worst dev ms", "CPU ms per s");
    print("present_frame (runtime)", measure(frames, runtime_frame));
    print("swap + sleep remaining", measure(frames, plain_frame));
    qnb::destroy_display();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
