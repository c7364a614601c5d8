// Making OpenGL textures from pictures: the texture maker behind sprites, background tiles,
// fonts and 3D models, and the sprite slots' upload and release.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

// GL_MAX_TEXTURE_SIZE of the current context (0 without one).
int32_t max_texture_size();
// Pixel data for texture uploads read from tightly packed rows (4-byte aligned, nothing skipped).
void set_unpack_state();

// Makes a texture from the rectangle (x, y, w, h) of the image (w or h 0: to the right or bottom
// edge). A non-zero `texture` is deleted and its name bound again; 0 gets a new name, written
// back. Nearest or linear filtering; the normal map replaces the texels when asked.
bool create_texture(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t& texture, bool normal_map, bool nearest);

// Empties slot id: drops its collision mask, unbinds, deletes its textures.
void free_sprite(int32_t id);
// Makes slot id from the image (fonts from 0xFFE0: nearest filtering, no mipmapped copy, no
// normal map). False, with the slot empty, for an empty image or a failed texture.
bool upload_sprite(int32_t id, const PixelImage& image, bool normal_map);
// The mipmapped copy of a loaded picture: its texture squared (longer side halved) with every
// level below down to 1 x 1, trilinear filtering. Made from the slot's texture on the first call
// and kept with the slot, so loading costs one texture and a picture never asked for this way
// holds only that one. 0 for a slot without a copy (empty, a font, a grab, a screen) or when it
// cannot be made.
uint32_t mipmapped_sprite_texture(int32_t id);
// Shutdown: every slot and every background record freed.
void free_all_sprites();

}  // namespace qnb
