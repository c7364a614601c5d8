/*
 * Turns the shared input state into the values program commands read: key queries, typed
 * characters, mouse position and buttons, and joystick axes, buttons and hat. Mouse and joystick
 * readings come from the device layer through poll_mouse and read_joystick. They then pass through
 * input_geometry so they follow the display orientation held in render_state. key_down reads the
 * keyboard snapshot and counts queries in InputState, so a loop that only polls keys still gets
 * fresh snapshots.
 */
#include "runtime/input/input_commands.h"

#include <SDL2/SDL_video.h>  // Required for: SDL_GetWindowSize

#include "runtime/gfx2d/render_state.h"
#include "runtime/input/input_geometry.h"
#include "runtime/input/input_state.h"
#include "runtime/input/sdl_input_devices.h"
#include "runtime/input/sdl_joysticks.h"

namespace qnb {
namespace {

// The window's real size is used when there is a window, and the render state's recorded size
// otherwise. The same size serves as both window and screen size, so the result is clamped to the
// window.
IntPoint screen_mouse(const MouseReading& m) {
    int width = 0, height = 0;
    if (input_state().window != nullptr) {
        SDL_GetWindowSize(input_state().window, &width, &height);
    } else {
        width = render_state().window_width;
        height = render_state().window_height;
    }
    return window_to_screen({m.x, m.y}, render_state().orientation, width, height, width, height);
}

// first is the index of the x axis and the next index is y, so 0 reads axes 0 and 1 and 3 reads
// axes 3 and 4.
Direction oriented_pair(const JoystickReading& j, int first) {
    return orient_direction({axis_value(j.axes[first]), axis_value(j.axes[first + 1])},
                            render_state().orientation);
}

Direction oriented_pov(int index) {
    JoystickReading j = read_joystick(index);
    return orient_direction({static_cast<double>(pov_x_from_hat(j.pov)),
                             static_cast<double>(pov_y_from_hat(j.pov))},
                            render_state().orientation);
}

}  // namespace

int key_down(int code) {
    InputState& in = input_state();
    // The counter climbs to 128 across queries, so the 129th query resets it and refreshes before
    // reading.
    if (in.query_count + 1 > 128) {
        in.query_count = 0;
        refresh_keyboard();
    } else {
        ++in.query_count;
    }
    // The code is masked to 0..255 so any int indexes the 256-entry array; for example, 257 reads
    // key 1.
    return (in.key_state[static_cast<unsigned>(code) & 255u] & 0x80) ? 1 : 0;
}

int pop_typed() { return input_state().typed.pop(); }

void push_typed(int character) { input_state().typed.push(static_cast<uint8_t>(character)); }

RtString inkey() {
    int character = pop_typed();
    // pop_typed gives 0 for an empty queue, which becomes empty text.
    if (character == 0) return RtString("");
    RtString text;
    text.append_char(static_cast<char>(character));
    return text;
}

// Each call polls the mouse afresh, which moves the record and consumes pending motion and wheel,
// so reading x and then y takes two polls.
int mouse_value(int kind) {
    MouseReading m = poll_mouse();
    IntPoint p = screen_mouse(m);
    switch (kind) {
        case 0: return p.x;
        case 1: return p.y;
        // This is the running total kept in the record, which the poll above has just advanced by
        // this poll's step.
        case 2: return input_state().mouse.wheel;
        case 3: return m.buttons[0];
        case 4: return m.buttons[1];
        case 5: return m.buttons[2];
        default: return 0;
    }
}

void mouse_state(int& x, int& y, int& left, int& right) {
    MouseReading m = poll_mouse();
    IntPoint p = screen_mouse(m);
    x = p.x;
    y = p.y;
    left = m.buttons[0];
    right = m.buttons[1];
}

void mouse_state(double& x, double& y, double& left, double& right) {
    int ix, iy, il, ir;
    mouse_state(ix, iy, il, ir);
    x = ix;
    y = iy;
    left = il;
    right = ir;
}

int joy_button(int index, int n) {
    // An n outside 0..31 returns 0 instead of indexing the 32-entry button array.
    if (n < 0 || n > 31) return 0;
    return read_joystick(index).buttons[n];
}

double joy_x(int index) { return oriented_pair(read_joystick(index), 0).x; }
double joy_y(int index) { return oriented_pair(read_joystick(index), 0).y; }
// z and rz are not turned with the display, since they have no partner axis to swap with.
double joy_z(int index) { return axis_value(read_joystick(index).axes[2]); }
double joy_rx(int index) { return oriented_pair(read_joystick(index), 3).x; }
double joy_ry(int index) { return oriented_pair(read_joystick(index), 3).y; }
double joy_rz(int index) { return axis_value(read_joystick(index).axes[5]); }

int joy_pov_x(int index) { return static_cast<int>(oriented_pov(index).x); }
int joy_pov_y(int index) { return static_cast<int>(oriented_pov(index).y); }

// These axes are divided by 30,000 with no clamping and no orientation, so a full deflection of
// 32,767 reads about 1.09.
void joy_state(double& x, double& y, double& button1, double& button2) {
    JoystickReading j = read_joystick(0);
    x = j.axes[0] / 30000.0;
    y = j.axes[1] / 30000.0;
    button1 = j.buttons[0];
    button2 = j.buttons[1];
}

// The conversion truncates, so x and y are 0 unless the raw axis reaches ±30,000, and a down
// button's raw byte 0x80 comes back as 128.
void joy_state(int& x, int& y, int& button1, int& button2) {
    double dx, dy, b1, b2;
    joy_state(dx, dy, b1, b2);
    x = static_cast<int>(dx);
    y = static_cast<int>(dy);
    button1 = static_cast<int>(b1);
    button2 = static_cast<int>(b2);
}

}  // namespace qnb
