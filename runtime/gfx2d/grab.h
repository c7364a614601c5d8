// Copying the screen into sprites and the background, reading sprites back, and saving sprites
// or the screen to PNG, JPEG or BMP files.
#pragma once

#include <cstdint>

#include "runtime/core/rt_array.h"
#include "runtime/core/rt_string.h"
#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

// Copies the area (x, y, w, h) of the window (y downward) into sprite id; a width or height of
// 0 empties the slot.
void grab_sprite(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
// Copies the window into background record 0 as square tiles.
void background_from_screen();
// The sprite's pixels, rows top to bottom (needs framebuffer objects).
bool read_sprite_pixels(int32_t id, PixelImage& image);
// Fills the array with the sprite's pixels as 0xAABBGGRR; false for an empty sprite or a failed
// read.
bool sprite_to_pixels(int32_t id, RtArray<int32_t>& pixels);
// Writes the sprite, or the whole window, to a file in the format its name asks for; false and
// last error 3 on failure.
bool save_sprite(const RtString& name, int32_t id);
bool save_screen(const RtString& name);

// Internal: points OpenGL's reads at what is drawn into now, the screen in use or the window's
// back buffer.
void select_read_buffer();
// Internal: whether the window keeps an alpha channel; asked of the window's framebuffer on
// first need and kept until forgotten.
bool window_has_alpha_bits();
// The display opens a window (possibly with other attributes): ask again at the next grab.
void forget_window_alpha_bits();

}  // namespace qnb
