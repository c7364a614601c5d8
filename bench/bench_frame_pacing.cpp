// Frame pacing: empty frames at 60 fps through present_frame, beside the same frame with the
// former wait (the reference) and a plain loop that swaps and sleeps the remaining time; on an
// idle machine and with busy processes beside it. Prints the median frame interval, the 99th
// percentile and worst deviation from 1000/60 ms, the share of frames more than one interval
// late, the process's CPU time per second of wall time and the wake margin the runtime learned;
// then the CPU time per second of the paused loop.
//
//   scripts/with-display.sh build/bench/bench_frame_pacing [frames]
#include <SDL.h>
#include <GL/gl.h>
#include <signal.h>      // Required for: kill
#include <sys/prctl.h>   // Required for: PR_GET_TIMERSLACK, PR_SET_PDEATHSIG
#include <sys/wait.h>    // Required for: waitpid
#include <unistd.h>      // Required for: fork

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/former_frame_wait.h"
#include "bench/process_figures.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/frame_loop.h"
#include "runtime/frame/pause_events.h"

namespace {

constexpr double kInterval = 1000.0 / 60.0;
// The loops take turns in rounds, so a change in the machine's load falls on all of them alike.
constexpr int kRounds = 6;
// Frames each loop runs unmeasured at the start of its turn, to pick up its own schedule again.
constexpr int kSettleFrames = 10;

// One loop's measured frames over all its turns.
struct Samples {
    std::vector<double> intervals;
    double cpu_ms = 0, wall_ms = 0;
};

struct Figures {
    double median, p99_deviation, worst_deviation, late_percent, cpu_per_second;
};

// The runtime's wake margin as each measured frame left it.
struct MarginFigures {
    double sum = 0, largest = 0;
    int frames = 0;
};
MarginFigures g_margins;
bool g_measuring = false;

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    size_t rank = size_t(std::ceil(share * double(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

void run_turn(int frames, void (*frame)(), Samples& samples) {
    for (int i = 0; i < kSettleFrames; ++i) frame();
    g_measuring = true;
    double cpu_start = qnb::bench::process_cpu_ms();
    double start = qnb::read_timer_ms();
    double previous = start;
    for (int i = 0; i < frames; ++i) {
        frame();
        double now = qnb::read_timer_ms();
        samples.intervals.push_back(now - previous);
        previous = now;
    }
    g_measuring = false;
    samples.wall_ms += previous - start;
    samples.cpu_ms += qnb::bench::process_cpu_ms() - cpu_start;
}

Figures figures_of(const Samples& samples) {
    std::vector<double> deviations;
    int late = 0;
    for (double interval : samples.intervals) {
        deviations.push_back(std::fabs(interval - kInterval));
        if (interval > 2.0 * kInterval) ++late;
    }
    Figures f{};
    f.median = percentile(samples.intervals, 0.5);
    f.p99_deviation = percentile(deviations, 0.99);
    f.worst_deviation = *std::max_element(deviations.begin(), deviations.end());
    f.late_percent = 100.0 * late / double(samples.intervals.size());
    f.cpu_per_second = samples.cpu_ms / (samples.wall_ms / 1000.0);
    return f;
}

void runtime_frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    qnb::present_frame();
    if (!g_measuring) return;
    double margin = qnb::wake_margin_ms();
    g_margins.sum += margin;
    g_margins.largest = std::max(g_margins.largest, margin);
    ++g_margins.frames;
}

void former_frame() {
    glClear(GL_COLOR_BUFFER_BIT);
    qnb::bench::present_frame_with_former_wait();
}

// The plain alternative: swap, handle events, sleep the exact time left to the next sixtieth.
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
    if (g_plain_due > now) {
        double left_ns = (g_plain_due - now) * 1.0e6;
        timespec wait{time_t(left_ns / 1.0e9), long(std::fmod(left_ns, 1.0e9))};
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    if (g_plain_due < now) g_plain_due = now;
}

// Processes that keep a core busy each while they live.
class BusyProcesses {
public:
    explicit BusyProcesses(int count) {
        const pid_t parent = getpid();
        for (int i = 0; i < count; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                // Should the benchmark die first, the spinning ends with it.
                prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
                if (getppid() != parent) _exit(0);
                volatile unsigned long spins = 0;
                for (;;) spins = spins + 1;
            }
            if (pid > 0) pids_.push_back(pid);
        }
    }
    ~BusyProcesses() {
        for (pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> pids_;
};

void print_header() {
    std::printf("  %-34s %10s %10s %10s %12s %10s\n", "loop", "median ms", "p99 dev ms",
                "worst dev", "late >1 int", "CPU ms/s");
}

void print(const char* name, const Figures& f) {
    std::printf("  %-34s %10.3f %10.3f %10.3f %11.2f%% %10.1f\n", name, f.median,
                f.p99_deviation, f.worst_deviation, f.late_percent, f.cpu_per_second);
}

void run_condition(int busy, int frames) {
    BusyProcesses load(busy);
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    if (busy == 0) {
        std::printf("idle");
    } else {
        std::printf("%d busy process%s beside it, %ld of %ld cores left for the loop", busy,
                    busy == 1 ? "" : "es", std::max(0L, cores - busy), cores);
    }
    std::printf(" (load average %s)\n", qnb::bench::load_average_text().c_str());
    print_header();
    g_margins = MarginFigures{};
    Samples runtime_samples, former_samples, plain_samples;
    int per_turn = std::max(1, frames / kRounds);
    for (int round = 0; round < kRounds; ++round) {
        run_turn(per_turn, runtime_frame, runtime_samples);
        run_turn(per_turn, former_frame, former_samples);
        run_turn(per_turn, plain_frame, plain_samples);
    }
    Figures runtime = figures_of(runtime_samples);
    Figures former = figures_of(former_samples);
    print("present_frame (runtime)", runtime);
    print("present_frame, former wait (ref)", former);
    print("swap + plain sleep of the rest", figures_of(plain_samples));
    std::printf("  runtime / reference: CPU %.2fx, p99 deviation %.2fx\n",
                runtime.cpu_per_second / former.cpu_per_second,
                runtime.p99_deviation / former.p99_deviation);
    std::printf("  runtime's learned wake margin: mean %.3f ms, largest %.3f ms\n",
                g_margins.sum / std::max(1, g_margins.frames), g_margins.largest);
}

// CPU time per second while present_frame holds the program in the pause loop; a helper
// thread gives the window the focus back after the given time.
double paused_cpu_per_second(double seconds) {
    Uint32 window_id = SDL_GetWindowID(qnb::display()->window);
    std::thread resume([seconds, window_id] {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window_id;
        event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        SDL_PushEvent(&event);
    });
    qnb::set_pause(1);
    double wall0 = qnb::read_timer_ms();
    double cpu0 = qnb::bench::process_cpu_ms();
    qnb::present_frame();
    double wall = qnb::read_timer_ms() - wall0;
    double cpu = qnb::bench::process_cpu_ms() - cpu0;
    resume.join();
    return cpu / (wall / 1000.0);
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

    std::printf("%d empty frames at 60 fps per loop (target interval %.3f ms), in %d turns of each "
                "loop after %d frames to settle, renderer %s, %ld cores\n",
                frames, kInterval, kRounds, kSettleFrames,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), sysconf(_SC_NPROCESSORS_ONLN));
    std::printf("p99 dev / worst dev: deviation of a frame interval from the target; late >1 int: "
                "share of intervals longer than two targets\n");
    for (int busy = 0; busy <= 2; ++busy) run_condition(busy, frames);
    std::printf("timer slack of the loops' thread: %ld ns (lowered by the runtime's first deadline "
                "sleep, so all three loops ran with it)\n",
                long(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0)));

    std::printf("paused loop (load average %s)\n", qnb::bench::load_average_text().c_str());
    std::printf("  CPU ms per s while paused: %.2f\n", paused_cpu_per_second(3.0));
    qnb::destroy_display();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
