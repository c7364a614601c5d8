// The browser's clock (performance.now) and waits that hand control back to the page. The
// program's blocking loop is unwound while it waits (ASYNCIFY), so the page shows frames, plays
// sound and takes keys meanwhile; nothing spins.
#include "runtime/os/clock.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace qnb::os {

namespace {

// The length of one display frame at the 60 Hz every browser paces animation frames at (a
// faster display only makes the animation-frame wait end sooner).
constexpr int64_t kDisplayFrameNs = 16666667;

// Resolves at the page's next animation frame, when the browser will show what was drawn.
// Without one (a hidden tab, which gets none, or node), it resolves after a zero-delay timeout.
EM_ASYNC_JS(void, await_next_animation_frame, (), {
    await new Promise(function(resolve) {
        if (typeof requestAnimationFrame === 'function' && typeof document !== 'undefined' && !document.hidden) {
            requestAnimationFrame(function() { resolve(); });
        } else {
            setTimeout(resolve, 0);
        }
    });
});

void yield_for_ns(int64_t ns) {
    // A timeout is never shorter than asked; at least one millisecond, so the page gets a turn.
    emscripten_sleep(unsigned(std::clamp<int64_t>((ns + 999999) / 1000000, 1, 0x7fffffff)));
}

}  // namespace

int64_t monotonic_ns() { return int64_t(emscripten_get_now() * 1.0e6); }

void sleep_until_ns(int64_t deadline_ns) {
    for (int64_t now = monotonic_ns(); now < deadline_ns; now = monotonic_ns()) yield_for_ns(deadline_ns - now);
}

bool frames_follow_display_beat() { return true; }

void wait_for_display_frame(int64_t deadline_ns) {
    // The page shows a frame only after the program has handed control back, and at its own
    // beat: sleep through the whole beats before the deadline, then wait for the beat itself.
    // Even a late frame waits for one beat, or the page would never show it.
    int64_t left = deadline_ns - monotonic_ns();
    if (left > kDisplayFrameNs) yield_for_ns(left - kDisplayFrameNs);
    await_next_animation_frame();
}

void set_timer_slack_ns(int64_t) {}

int64_t timer_slack_ns() { return -1; }

}  // namespace qnb::os
