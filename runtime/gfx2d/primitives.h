// Pixels, lines and filled rectangles in a colour (R + G*256 + B*65536), and reading a
// pixel back from the current target.
#pragma once

#include <cstdint>

namespace qnb {

void draw_pixel(int32_t x, int32_t y, int32_t colour);
// Both end pixels are set.
void draw_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
// Negative sizes grow left or up from (x, y). In the colour-key colour the rectangle writes
// alpha 0, which clears an area of an offscreen screen to transparent.
void draw_rect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour);
// Colour of the pixel at (x, y) of the current target; 0 outside it.
int32_t read_pixel(int32_t x, int32_t y);

}  // namespace qnb
