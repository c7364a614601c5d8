// Vertices and texture coordinates of every sprite and frame draw, as pure functions of the
// slot and the arguments. The OpenGL side (sprite_draw_gl.cpp) only hands these to the driver,
// so the exact corners can be tested without a window.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// One corner: position (x, y) in pixels, y downward; texture position (s, t), t upward.
struct QuadVertex {
    float x, y, s, t;
};

// Four corners in drawing order.
struct Quad {
    QuadVertex v[4];
};

// Texture rectangle of one animation frame.
struct FrameRect {
    float s0, s1, t0, t1;
};

// draw_sprite: (x+w, y) first, then counter-clockwise on screen.
Quad sprite_quad(const SpriteSlot& slot, int32_t x, int32_t y);
// draw_sprite_stretched to sw x sh pixels.
Quad sprite_stretched_quad(const SpriteSlot& slot, int32_t x, int32_t y, int32_t sw, int32_t sh);
// draw_sprite_rotozoom: corners around the origin (the caller translates to the centre and
// rotates), texture inset by half a texel so the edges do not pick up the repeat.
Quad sprite_rotozoom_local_quad(const SpriteSlot& slot, double zoom);
// Centre the rotozoom draw turns about: (x + w div 2, y + h div 2).
void sprite_rotozoom_centre(const SpriteSlot& slot, int32_t x, int32_t y, int32_t* cx, int32_t* cy);
// draw_sprite_rotozoom on the processor: the local quad turned by `angle` degrees (positive
// counter-clockwise on screen) and moved to the centre.
Quad sprite_rotozoom_quad(const SpriteSlot& slot, int32_t x, int32_t y, double angle, double zoom);

// Position, size and stretch of draw_sprite_zoomed: the picture grows about its centre.
struct ZoomedRect {
    int32_t x, y, width, height;
};
ZoomedRect sprite_zoomed_rect(const SpriteSlot& slot, int32_t x, int32_t y, double zoom_x, double zoom_y);

// Frame column and row: n = w div fw frames per row; n <= 0 puts every frame in row 0.
void frame_cell(const SpriteSlot& slot, int32_t frame, int32_t* column, int32_t* row);
// The frame's texture rectangle; `inset` takes half a texel off every side (rotozoom).
// False when the slot has no frame size (nothing is drawn then).
bool frame_rect(const SpriteSlot& slot, int32_t frame, bool inset, FrameRect* rect);

// draw_frame, draw_frame_stretched, draw_frame_rotozoom. False: no frame size, draw nothing.
bool frame_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, Quad* quad);
bool frame_stretched_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, int32_t sw,
                          int32_t sh, Quad* quad);
// Rotation on the processor: a positive angle turns counter-clockwise on screen.
bool frame_rotozoom_quad(const SpriteSlot& slot, int32_t frame, int32_t x, int32_t y, double angle,
                         double zoom, Quad* quad);

}  // namespace qnb
