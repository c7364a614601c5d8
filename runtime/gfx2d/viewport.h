// The drawing area and the display's orientation.
#pragma once

#include <cstdint>

namespace qnb {

// Restricts drawing to the rectangle (x, y, w, h) of the current target, with (x, y) as the
// new origin; a width or height of 0 or less means the whole target.
void set_viewport(int32_t x, int32_t y, int32_t width, int32_t height);
// Turns the whole display by n quarter turns (0..3, clamped) and resets the viewport.
void set_orientation(int32_t n);
// The rectangle last given to set_viewport.
void get_viewport(int32_t& x, int32_t& y, int32_t& width, int32_t& height);
void get_viewport(double& x, double& y, double& width, double& height);

struct OpenGLVoredura;
// Viewport over the display's whole window with the 2D projection (origin top left, y down);
// tells the render state the window's size first, so a turned display stays turned.
void reset_window_viewport(OpenGLVoredura& display);

// Internal: size of the window the viewport maps to: the display's size when it has told the
// render state, else the drawable size of the current OpenGL window.
void window_size(int32_t* width, int32_t* height);

}  // namespace qnb
