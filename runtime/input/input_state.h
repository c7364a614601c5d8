// InputState: the one record of keyboard, mouse, joystick and typed-character state of the
// process. Filled by the SDL side (sdl_input_devices.cpp, sdl_input_events.cpp) and read by
// the commands (input_commands.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/input/typed_queue.h"

struct SDL_Window;
struct _SDL_Joystick;

namespace qnb {

struct MouseRecord {
    int x = 0;
    int y = 0;
    int prev_x = 0;
    int prev_y = 0;
    int wheel = 0;  // accumulated wheel steps
};

// What one poll of the mouse gives its caller.
struct MouseReading {
    int x = 0;
    int y = 0;
    int dx = 0;  // motion since the previous record position
    int dy = 0;
    int buttons[3] = {0, 0, 0};  // left, right, middle: 1 while down
    int wheel_step = 0;          // -1, 0 or +1 for this poll
};

// One joystick's readings, as the commands see them.
struct JoystickReading {
    int32_t axes[6] = {0, 0, 0, 0, 0, 0};  // x, y, z, rotation x, y, z: -32768..32767
    int32_t pov = -1;                      // hundredths of a degree, -1 centred
    uint8_t buttons[32] = {};              // 0x80 while down
};

struct InputState {
    bool started = false;
    SDL_Window* window = nullptr;
    bool has_focus = false;

    // Last keyboard snapshot by key code (bit 7 = down), and the live state it is taken from.
    std::array<uint8_t, 256> key_state{};
    std::array<uint8_t, 256> live_keys{};
    // Keys pressed since the last refresh (0x80), so a tap shorter than a frame is seen once.
    std::array<uint8_t, 256> tapped_keys{};
    int query_count = 0;

    TypedQueue typed;

    // 1: pointer visible, absolute window coordinates; 0: hidden, motion accumulated.
    bool pointer_shown = true;
    int mouse_level = 6;  // 6 shared, 5 exclusive
    MouseRecord mouse;
    // Gathered from events between polls.
    int event_x = 0;
    int event_y = 0;
    int pending_dx = 0;
    int pending_dy = 0;
    int pending_wheel = 0;
    uint32_t button_mask = 0;  // bit 0 left, 1 right, 2 middle
    uint32_t tapped_buttons = 0;  // pressed since the last frame poll
    uint32_t shown_taps = 0;      // pressed during the frame before: read as down until the next

    // Joystick slots; a free slot (device pulled out) holds nullptr.
    std::vector<_SDL_Joystick*> joysticks;
};

// The process's input state (created empty; start_input fills it).
InputState& input_state();

}  // namespace qnb
