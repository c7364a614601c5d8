/*
 * Pure arithmetic for input readings. It maps window positions and directions through the
 * display's quarter turns, scales joystick axes, and turns SDL hat bits into hundredths of a
 * degree and back into per-axis steps. Only the low two bits of an orientation are used, so 5 acts
 * like 1.
 */
#include "runtime/input/input_geometry.h"

#include <algorithm>

#include <SDL2/SDL_joystick.h>  // Required for: SDL_HAT_* bit values

namespace qnb {

IntPoint clamp_point(IntPoint point, int width, int height) {
    return {std::clamp(point.x, 0, std::max(width, 0)), std::clamp(point.y, 0, std::max(height, 0))};
}

// For example, with orientation 1 in a 640-wide window, window point (100, 20) becomes (20, 639 -
// 100) = (20, 539) before clamping.
IntPoint window_to_screen(IntPoint p, int orientation, int window_width, int window_height,
                          int screen_width, int screen_height) {
    IntPoint s = p;
    switch (orientation & 3) {
        case 1:  // drawn at (window_width - 1 - y, x)
            s = {p.y, window_width - 1 - p.x};
            break;
        case 2:  // drawn at (window_width - 1 - x, window_height - 1 - y)
            s = {window_width - 1 - p.x, window_height - 1 - p.y};
            break;
        case 3:  // drawn at (y, window_height - 1 - x)
            s = {window_height - 1 - p.y, p.x};
            break;
        default:
            break;
    }
    // An odd orientation swaps the screen width and height for the clamp.
    bool quarter = (orientation & 1) != 0;
    return clamp_point(s, quarter ? screen_height : screen_width, quarter ? screen_width : screen_height);
}

// This uses the same sense as window_to_screen, so with orientation 1 the direction (1, 0) becomes
// (0, -1).
Direction orient_direction(Direction d, int orientation) {
    switch (orientation & 3) {
        case 1:
            return {d.y, -d.x};
        case 2:
            return {-d.x, -d.y};
        case 3:
            return {-d.y, d.x};
        default:
            return d;
    }
}

double axis_value(int raw) {
    return std::clamp(static_cast<double>(raw) / 32767.0, -1.0, 1.0);
}

// Only the eight exact hat values count. -1 (centred) and any other number give 0.
int pov_x_from_hat(int32_t h) {
    if (h == 4500 || h == 9000 || h == 13500) return 1;
    if (h == 22500 || h == 27000 || h == 31500) return -1;
    return 0;
}

int pov_y_from_hat(int32_t h) {
    if (h == 13500 || h == 18000 || h == 22500) return 1;
    // The up directions give -1, since screen y grows downward.
    if (h == 0 || h == 4500 || h == 31500) return -1;
    return 0;
}

// Bits that are not one of the eight directions, such as SDL_HAT_CENTERED, give -1.
int32_t hat_hundredths(uint8_t bits) {
    switch (bits) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 4500;
        case SDL_HAT_RIGHT: return 9000;
        case SDL_HAT_RIGHTDOWN: return 13500;
        case SDL_HAT_DOWN: return 18000;
        case SDL_HAT_LEFTDOWN: return 22500;
        case SDL_HAT_LEFT: return 27000;
        case SDL_HAT_LEFTUP: return 31500;
        default: return -1;
    }
}

}  // namespace qnb
