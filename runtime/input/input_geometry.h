// The arithmetic of the input readings: mouse clamping and the display orientation, joystick
// axes and the point-of-view hat. No device is touched here.
#pragma once

#include <cstdint>

namespace qnb {

struct IntPoint {
    int x;
    int y;
};

// Clamps a point to 0..width and 0..height (both ends inclusive, as the window edge is).
IntPoint clamp_point(IntPoint point, int width, int height);

// A window position seen on the program's screen: the inverse of the quarter turns the
// display applies when it draws (orientation 0..3, window width and height in pixels), then
// clamped to the screen size (width and height swapped for a quarter-turned display).
IntPoint window_to_screen(IntPoint window_point, int orientation, int window_width,
                          int window_height, int screen_width, int screen_height);

// A direction (axis pair or hat direction) turned the same way as the display.
struct Direction {
    double x;
    double y;
};
Direction orient_direction(Direction direction, int orientation);

// Axis reading (-32768..32767) divided by 32,767 and clamped to -1..1.
double axis_value(int raw);

// Point-of-view hat value in hundredths of a degree (0 up, 9000 right, ...; anything else
// is centred) -> -1, 0 or 1 per direction.
int pov_x_from_hat(int32_t hundredths);
int pov_y_from_hat(int32_t hundredths);

// Hat value in hundredths of a degree for SDL's hat bits; -1 when centred.
int32_t hat_hundredths(uint8_t sdl_hat_bits);

}  // namespace qnb
