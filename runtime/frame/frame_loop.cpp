// present_frame and swap_and_pace.
#include "runtime/frame/frame_loop.h"

#include <SDL.h>

#include <algorithm>

#include "runtime/audio/music_player.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/last_error.h"
#include "runtime/core/program_end.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/engine_globals.h"
#include "runtime/frame/frame_pacing.h"
#include "runtime/frame/message_pump.h"
#include "runtime/frame/pause_events.h"
#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/default_state.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/polygon_draw.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_state.h"
#include "runtime/input/sdl_input_devices.h"
#include "runtime/os/clock.h"

namespace qnb {

namespace {

// The real clock, deadline sleep and message pump of the frame wait.
class WindowPacingClock final : public DeadlineClock {
public:
    WindowPacingClock(OpenGLVoredura& display, HandlerRoutine handler)
        : display_(display), handler_(handler) {}
    double now_ms() override { return read_timer_ms(); }
    double wake_margin_ms() override { return qnb::wake_margin_ms(); }
    void sleep_until(double wake_ms) override { sleep_until_timer_ms(wake_ms); }
    void pump() override { pump_messages(&display_, handler_); }
    bool follows_display_beat() override { return os::frames_follow_display_beat(); }
    void wait_for_beat(double due_ms) override {
        double wait_ms = std::clamp(due_ms - read_timer_ms(), 0.0, 60000.0);
        os::wait_for_display_frame(os::monotonic_ns() + int64_t(wait_ms * 1.0e6));
    }

private:
    OpenGLVoredura& display_;
    HandlerRoutine handler_;
};

}  // namespace

int swap_and_pace(OpenGLVoredura& display, HandlerRoutine handler) {
    // 1. Finish an offscreen screen still in use, then show the back buffer.
    end_screen();
    flush();  // the 2D draws still queued belong to this frame
    if (display.window != nullptr) SDL_GL_SwapWindow(display.window);
    // 2. Prepare the next back buffer: background picture, or the per-frame clear. Where the
    //    page shows its buffer whenever the program hands control back (the browser), that
    //    waits for the next frame's first draw, or the page would show the cleared buffer.
    const bool shown_when_control_returns = os::frames_follow_display_beat();
    if (!shown_when_control_returns) prepare_back_buffer();
    //    (3D scene: pending depth clear here)
    // 3. Wait until the frame is due, pumping messages.
    WindowPacingClock clock(display, handler);
    double now = wait_for_frame_deadline(display.next_frame_due, clock);
    if (shown_when_control_returns) prepare_back_buffer_on_first_draw();
    // 4. Advance the schedule by one interval (at most one skipped when late).
    display.next_frame_due = next_frame_schedule(display.next_frame_due, display.frame_interval, now);
    return 1;
}

void present_frame() {
    OpenGLVoredura* d = display();
    // 1. Bring the window to the front when asked (the debugger's breakpoint path).
    if (activation_requested()) {
        print_out("activate\n");
        if (d != nullptr && d->window != nullptr) {
            SDL_ShowWindow(d->window);
            SDL_RaiseWindow(d->window);
        }
        print_out("ok\n");
        clear_activation_request();
    }
    // 2. Advance the frame clock.
    FrameClock& clock = frame_clock();
    clock.previous = clock.current;
    clock.current = read_timer_ms();
    // 3. Hold the program while it is paused.
    while (is_paused()) hibernate();
    // 4. Reset the key-query counter; poll the input devices and read each once.
    poll_input_devices();
    // 5. Escape (or key 129) ends the program when escape_quits() is on.
    // 6. Alt+F4 ends the program always.
    if ((escape_quits() && escape_key_down()) || alt_f4_down()) { set_last_error(0); end_program(); }
    // 7. Leave 3D mode if the 3D scene is in it.
    // 8. Music-repeat check.
    music_repeat_step();
    // 9. Look up the program's message hook once (cached afterwards).
    HandlerRoutine hook = message_handler();
    if (d == nullptr) return;  // no display: nothing to pump into or swap
    // 10. Pump the messages.
    pump_messages(d, hook);
    // 11. Show the frame and wait until the next one is due.
    swap_and_pace(*d, hook);
    // 12. Leave the OpenGL state ready for 2D drawing. Those state calls flush the draw queue;
    //     a preparation of the buffer that waits for the frame's first draw waits past them.
    auto held = draw_queue().take_step_before_next_draw();
    gl_enable_cached(GL_BLEND, false);
    d->current_alpha = 1.0f;
    reset_gl_state(*d);
    render_state_after_gl_reset();
    reset_polygon_parameter();
    draw_queue().run_before_next_draw(held);
    //    (3D scene: unbind its shader program here)
}

}  // namespace qnb
