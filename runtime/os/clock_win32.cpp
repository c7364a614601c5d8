// The clock on QueryPerformanceCounter. Sleeps wait on a high-resolution waitable timer where
// the system has one (Windows 10 1803 and later); elsewhere the scheduler's tick is raised to
// 1 ms once and Sleep does the waiting. Either way a wait that wakes early waits again.
#include "runtime/os/clock.h"

#include <windows.h>
#include <timeapi.h>  // Required for: timeBeginPeriod

namespace qnb::os {

namespace {

// Not in every SDK's headers yet.
constexpr DWORD kHighResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

int64_t counter_frequency() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f{};
        ::QueryPerformanceFrequency(&f);
        return f.QuadPart > 0 ? int64_t(f.QuadPart) : int64_t(1);
    }();
    return frequency;
}

// This thread's timer; nullptr when the system has no high-resolution timers.
HANDLE thread_timer() {
    struct Timer {
        HANDLE handle = ::CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
        ~Timer() {
            if (handle != nullptr) ::CloseHandle(handle);
        }
    };
    thread_local Timer timer;
    return timer.handle;
}

void raise_tick_rate_once() {
    static const bool raised = [] { return ::timeBeginPeriod(1) == TIMERR_NOERROR; }();
    (void)raised;
}

}  // namespace

int64_t monotonic_ns() {
    LARGE_INTEGER now{};
    ::QueryPerformanceCounter(&now);
    const int64_t frequency = counter_frequency();
    // Whole seconds and the rest apart, so the product never overflows.
    int64_t seconds = now.QuadPart / frequency;
    int64_t rest = now.QuadPart % frequency;
    return seconds * 1000000000 + rest * 1000000000 / frequency;
}

void sleep_until_ns(int64_t deadline_ns) {
    HANDLE timer = thread_timer();
    if (timer == nullptr) raise_tick_rate_once();
    for (;;) {
        int64_t left_ns = deadline_ns - monotonic_ns();
        if (left_ns <= 0) return;
        if (timer != nullptr) {
            LARGE_INTEGER due{};
            due.QuadPart = -((left_ns + 99) / 100);  // negative: relative, in 100 ns steps
            if (::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
                ::WaitForSingleObject(timer, INFINITE);
                continue;
            }
        }
        ::Sleep(DWORD((left_ns + 999999) / 1000000));
    }
}

// Windows wakes sleeps by its timer resolution, not by a per-thread slack.
// The program shows its frames itself, when it swaps.
bool frames_follow_display_beat() { return false; }

void wait_for_display_frame(int64_t deadline_ns) { sleep_until_ns(deadline_ns); }

void set_timer_slack_ns(int64_t) {}

int64_t timer_slack_ns() { return -1; }

}  // namespace qnb::os
