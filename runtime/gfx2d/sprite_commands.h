// The program's sprite commands: loading pictures into slots, sizes, frames, the colour key,
// and sprites to and from int arrays (0xAABBGGRR per pixel).
#pragma once

#include <cstdint>

#include "runtime/core/rt_array.h"
#include "runtime/core/rt_string.h"
#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

// Frees slot id, then loads the picture into it; an empty name only frees the slot. Last error
// 3 when the name does not resolve or no decoder takes the file.
void load_sprite(const RtString& name, int32_t id);
// As load_sprite, with the slot's texture holding the picture's normal map.
void load_sprite_as_normal_map(const RtString& name, int32_t id);
// load_sprite, then the frame size when the picture loaded.
void load_animation(const RtString& name, int32_t id, int32_t frame_width, int32_t frame_height);
// Cuts a loaded sprite into frames of this size (ignored for an empty slot).
void set_sprite_frame_size(int32_t id, int32_t frame_width, int32_t frame_height);
// The transparent colour of later loads, pixels, lines, rectangles, polygons and grabs; -1: none.
void set_colour_key(int32_t colour);
// The slot's picture size; 0, 0 for an empty slot.
void get_sprite_size(int32_t id, int32_t& width, int32_t& height);
void get_sprite_size(int32_t id, double& width, double& height);
// The slot's OpenGL texture name, 0 if none.
int32_t get_sprite_texture(int32_t id);
// The highest free id from 65,503 down; -1 if none.
int32_t find_free_sprite();
// Makes sprite id from width x height ints (row by row from the top, 0xAABBGGRR); false when
// the array does not hold exactly width x height elements. No colour key, no edge bleeding.
bool sprite_from_pixels(const RtArray<int32_t>& pixels, int32_t id, int32_t width, int32_t height);
// Decodes the file as load_sprite does and fills the array with its pixels as 0xAABBGGRR.
bool load_pixels(const RtString& name, RtArray<int32_t>& pixels, int32_t& width, int32_t& height);

// Internal: resolves and decodes a picture with the current colour key, running edge bleeding
// when the decoder made the alpha. Last error 3 on failure.
bool load_picture(const RtString& name, PixelImage& image);

}  // namespace qnb
