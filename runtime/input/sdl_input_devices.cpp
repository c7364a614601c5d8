/*
 * Connects SDL's input subsystems to the shared InputState. start_input sets up events, joysticks,
 * the pointer mode and the event listener, and free_input undoes this and resets the record.
 * Positions, motion, wheel, buttons and taps gathered from events between polls are folded into
 * snapshots by refresh_keyboard and poll_mouse. poll_input_devices calls both once a frame. The
 * pointer mode decides whether the mouse follows absolute window positions or accumulates relative
 * motion, and the idle helpers compare a stored snapshot with the current input.
 */
#include "runtime/input/sdl_input_devices.h"

#include <SDL2/SDL.h>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/input/event_listeners.h"
#include "runtime/input/input_geometry.h"
#include "runtime/input/key_codes.h"
#include "runtime/input/sdl_input_events.h"
#include "runtime/input/sdl_joysticks.h"

namespace qnb {
namespace {

// The window's real size is used when there is a window, and the render state's recorded size
// otherwise.
void window_size(int& width, int& height) {
    width = 0;
    height = 0;
    SDL_Window* window = input_state().window;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &width, &height);
    } else {
        width = render_state().window_width;
        height = render_state().window_height;
    }
}

void show_arrow_pointer() {
    // The cursor is created once and kept. If creation fails the current cursor stays, but it is
    // still shown.
    static SDL_Cursor* arrow = nullptr;
    if (arrow == nullptr) arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (arrow != nullptr) SDL_SetCursor(arrow);
    SDL_ShowCursor(SDL_ENABLE);
}

// Hidden pointer and relative motion; false when the system refuses relative mode.
bool take_mouse() {
    SDL_ShowCursor(SDL_DISABLE);
    // SDL_SetRelativeMouseMode returns 0 on success.
    return SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
}

struct IdleSnapshot {
    IntPoint position{0, 0};
    int left = 0;
    int right = 0;
};
IdleSnapshot g_idle;

// Polling here also moves the mouse record and consumes pending motion and wheel, exactly as any
// other poll does.
IdleSnapshot idle_mouse() {
    MouseReading m = poll_mouse();
    int width, height;
    window_size(width, height);
    IdleSnapshot s;
    s.position = window_to_screen({m.x, m.y}, render_state().orientation, width, height, width, height);
    s.left = m.buttons[0];
    s.right = m.buttons[1];
    return s;
}

}  // namespace

void start_input(SDL_Window* window, bool exclusive_mouse) {
    InputState& in = input_state();
    SDL_SetMainReady();  // main() is the program's own, not SDL's replacement entry
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK) != 0) {
        write_log("No DX_Input\n");
    }
    in.window = window;
    in.has_focus = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    // Previous equals current, so the first poll reports no motion.
    in.mouse = MouseRecord{x, y, x, y, 0};
    in.event_x = x;
    in.event_y = y;
    in.pending_dx = in.pending_dy = in.pending_wheel = 0;
    in.key_state.fill(0);
    in.live_keys.fill(0);
    in.tapped_keys.fill(0);
    in.tapped_buttons = in.shown_taps = 0;
    in.query_count = 0;
    in.typed.clear();
    // The watch and listener are installed after the record is reset, so events that arrive from
    // now on land in the fresh state.
    install_input_watch();
    add_event_listener(input_handle_event);

    // In exclusive mode the pointer is hidden and motion is relative. If relative mode is refused,
    // only a log line is written and pointer_shown stays false.
    in.pointer_shown = false;
    if (exclusive_mouse) {
        in.mouse_level = 5;
        if (!take_mouse()) write_log("No DX_Mouse\n");
    } else {
        in.pointer_shown = true;
        in.mouse_level = 6;
        show_arrow_pointer();
    }

    // started is set last, so the functions that check it stay inert until setup is complete.
    open_present_joysticks();
    in.started = true;
}

void free_input() {
    InputState& in = input_state();
    // This does nothing unless start_input ran, so a second call after the reset does nothing.
    if (!in.started) return;
    close_all_joysticks();
    // A hidden pointer is left in relative mode, so that mode is turned off and the cursor is
    // shown again before quitting.
    if (!in.pointer_shown) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        SDL_ShowCursor(SDL_ENABLE);
    }
    remove_input_watch();
    remove_event_listener(input_handle_event);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
    in = InputState{};
}

void set_input_window(SDL_Window* window) {
    InputState& in = input_state();
    in.window = window;
    in.has_focus = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void refresh_keyboard() {
    InputState& in = input_state();
    if (!in.started) return;
    // Events that arrived since the last pump reach the live state through the event watch.
    SDL_PumpEvents();
    // Without focus the snapshot keeps its last values and the tapped keys stay pending for the
    // next refresh that has focus.
    if (!in.has_focus) return;
    // A key pressed and released since the last refresh shows as down for this one refresh.
    for (size_t code = 0; code < in.key_state.size(); ++code) {
        // For example, a key pressed and released since the last refresh has live 0 and tapped
        // 0x80, so it reads 0x80 now and 0 on the next refresh.
        in.key_state[code] = in.live_keys[code] | in.tapped_keys[code];
    }
    in.tapped_keys.fill(0);
}

MouseReading poll_mouse() {
    InputState& in = input_state();
    MouseReading r;
    if (!in.started) return r;
    MouseRecord& m = in.mouse;
    m.prev_x = m.x;
    m.prev_y = m.y;
    // A shown pointer takes the last absolute event position. A hidden one adds the accumulated
    // motion.
    if (in.pointer_shown) {
        m.x = in.event_x;
        m.y = in.event_y;
    } else {
        m.x += in.pending_dx;
        m.y += in.pending_dy;
    }
    in.pending_dx = 0;
    in.pending_dy = 0;
    int width, height;
    window_size(width, height);
    // The clamp applies in both modes, so relative motion cannot carry the record outside 0..width
    // and 0..height.
    IntPoint clamped = clamp_point({m.x, m.y}, width, height);
    m.x = clamped.x;
    m.y = clamped.y;
    // Only the sign of the gathered wheel counts, so three notches between polls still give one
    // step.
    r.wheel_step = in.pending_wheel > 0 ? 1 : (in.pending_wheel < 0 ? -1 : 0);
    in.pending_wheel = 0;
    m.wheel += r.wheel_step;
    r.x = m.x;
    r.y = m.y;
    r.dx = m.x - m.prev_x;
    r.dy = m.y - m.prev_y;
    // shown_taps keeps a click that was pressed and released in the previous frame reading as down
    // for this whole frame.
    uint32_t down = in.button_mask | in.shown_taps;
    r.buttons[0] = (down & 1u) ? 1 : 0;
    r.buttons[1] = (down & 2u) ? 1 : 0;
    r.buttons[2] = (down & 4u) ? 1 : 0;
    return r;
}

bool mouse_button_held() { return (input_state().button_mask & 7u) != 0; }

void set_pointer_mode(bool shown) {
    InputState& in = input_state();
    if (!in.started) return;
    bool was_shown = in.pointer_shown;
    in.mouse_level = shown ? 6 : 5;
    if (shown) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
        // The warp happens only when coming from hidden mode; otherwise the absolute event
        // position is already current.
        if (!was_shown) {
            // The pointer appears where the hidden mouse had got to.
            if (in.window != nullptr) SDL_WarpMouseInWindow(in.window, in.mouse.x, in.mouse.y);
            in.event_x = in.mouse.x;
            in.event_y = in.mouse.y;
        }
        show_arrow_pointer();
    } else {
        take_mouse();
    }
    // Motion gathered under the old mode is discarded.
    in.pending_dx = 0;
    in.pending_dy = 0;
    in.pointer_shown = shown;
}

bool pointer_is_shown() { return input_state().pointer_shown; }

void poll_input_devices() {
    InputState& in = input_state();
    // Resetting the counter means key_down's next forced refresh comes 128 queries after this
    // frame poll.
    in.query_count = 0;
    refresh_keyboard();
    // Clicks pressed and released since the last frame read as down until the next one.
    in.shown_taps = in.tapped_buttons;
    in.tapped_buttons = 0;
    poll_mouse();
    // Each joystick slot is read; the readings themselves are not kept here.
    for (int i = 0; i < joystick_count(); ++i) read_joystick(i);
}

bool escape_key_down() {
    const auto& keys = input_state().key_state;
    // Either Escape or the alternate quit code counts.
    return (keys[kKeyEscape] & 0x80) != 0 || (keys[kKeyQuitAlternate] & 0x80) != 0;
}

bool alt_f4_down() {
    const auto& keys = input_state().key_state;
    return (keys[kKeyLeftAlt] & 0x80) != 0 && (keys[kKeyF4] & 0x80) != 0;
}

// Stores the snapshot that idle_mouse_changed compares against.
void note_idle_input() { g_idle = idle_mouse(); }

bool any_key_down() {
    for (uint8_t key : input_state().key_state) {
        if (key & 0x80) return true;
    }
    return false;
}

bool idle_mouse_changed() {
    IdleSnapshot now = idle_mouse();
    return now.position.x != g_idle.position.x || now.position.y != g_idle.position.y ||
           now.left != g_idle.left || now.right != g_idle.right;
}

bool joystick_active() {
    // Slots are walked from last to first, and the walk returns at the first sign of activity.
    for (int i = joystick_count() - 1; i >= 0; --i) {
        JoystickReading j = read_joystick(i);
        for (uint8_t button : j.buttons) {
            if (button & 0x80) return true;
        }
        for (int a = 0; a < 3; ++a) {
            // There is a dead zone of 0.1 on x, y and z only: a raw value of 3277 or more in
            // either direction counts as active.
            double v = axis_value(j.axes[a]);
            if (v > 0.1 || v < -0.1) return true;
        }
        if (pov_x_from_hat(j.pov) != 0 || pov_y_from_hat(j.pov) != 0) return true;
    }
    return false;
}

// The checks short-circuit, so the mouse is polled only when no key is down, and joysticks only
// when the mouse is unchanged.
bool idle_input_changed() { return any_key_down() || idle_mouse_changed() || joystick_active(); }

}  // namespace qnb
