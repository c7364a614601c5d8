// Pause and resume, the switches, and the idle step.
#include "runtime/frame/pause_events.h"

#include "runtime/audio/music_player.h"
#include "runtime/core/diagnostics.h"
#include "runtime/core/program_end.h"
#include "runtime/core/timer.h"
#include "runtime/frame/display.h"
#include "runtime/frame/engine_hooks.h"
#include "runtime/frame/handler_table.h"
#include "runtime/frame/message_pump.h"
#include "runtime/input/sdl_input_devices.h"

namespace qnb {

namespace {
bool g_paused = false;
bool g_auto_pause = true;
bool g_escape_quits = true;
bool g_activation_requested = false;
}  // namespace

void set_pause(int flag) {
    bool wanted = flag != 0;
    if (wanted == g_paused) return;
    g_paused = wanted;
    // Music starting lifts the pause; audio reaches it through the hooks, even in a program
    // that pauses before the engine has started.
    if (wanted) connect_engine_hooks();
    call_handler_by_name(wanted ? "QNB_ON_PAUSE" : "QNB_ON_RESUME");
}

bool is_paused() { return g_paused; }
void set_auto_pause(int flag) { g_auto_pause = flag != 0; }
bool auto_pause() { return g_auto_pause; }
void set_escape_quits(int flag) { g_escape_quits = flag != 0; }
bool escape_quits() { return g_escape_quits; }
void request_activation() { g_activation_requested = true; }
bool activation_requested() { return g_activation_requested; }
void clear_activation_request() { g_activation_requested = false; }

void hibernate() {
    // 1. Remember the mouse position (clamped to the screen) and its first two buttons.
    note_idle_input();
    // 2. Up to 15 passes.
    for (int pass = 0; pass < 15; ++pass) {
        // 2.1 Music-repeat check; the message hook; pump the messages.
        music_repeat_step();
        pump_messages(display(), message_handler());
        // 2.2 Paused: hold the program here until resumed or activated.
        if (g_paused) {
            print_out("pause loop in showscreen/hibernate\n");
            while (g_paused && !g_activation_requested) {
                music_repeat_step();
                pump_messages(display(), message_handler());
                doze_ms(200);
            }
            print_out("pause loop ended\n");
            return;
        }
        // 2.3 Poll the input devices; Escape (or key 129) ends the program when it quits.
        poll_input_devices();
        if (g_escape_quits && escape_key_down()) end_program();
        // 2.4 Any key down: return.
        if (any_key_down()) return;
        // 2.5 The mouse moved or a button changed: return.
        if (idle_mouse_changed()) return;
        // 2.6 A joystick button, axis beyond 0.1 or hat: return (last joystick first).
        if (joystick_active()) return;
        // 2.7 A short rest before the next pass.
        doze_ms(5);
    }
    // 3. Nothing happened in 15 passes.
}

}  // namespace qnb
