// Drawing sprites and animation frames: whole, stretched, zoomed, rotated, or one frame.
// Positions are pixels from the viewport's top-left corner, angles degrees (positive turns
// counter-clockwise on screen), zooms factors.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/sprite_quads.h"

namespace qnb {

void draw_sprite(int32_t id, int32_t x, int32_t y);
void draw_sprite_rotated(int32_t id, int32_t x, int32_t y, double angle);
void draw_sprite_rotozoom(int32_t id, int32_t x, int32_t y, double angle, double zoom);
void draw_sprite_stretched(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
void draw_sprite_zoomed(int32_t id, int32_t x, int32_t y, double zoom_x, double zoom_y);
void draw_frame(int32_t id, int32_t frame, int32_t x, int32_t y);
void draw_frame_rotozoom(int32_t id, int32_t frame, int32_t x, int32_t y, double angle, double zoom);
void draw_frame_stretched(int32_t id, int32_t frame, int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace qnb
