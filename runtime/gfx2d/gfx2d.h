// 2D graphics: sprite store and image decoders, drawing and blending, bitmap fonts, offscreen
// screens. Layer 4: uses os, core, files and gl.
#pragma once

#include "runtime/gfx2d/pixel_image.h"   // PixelImage: decoded RGBA pictures
#include "runtime/gfx2d/sprite_store.h"  // SpriteStore: the 65,536 sprite slots
#include "runtime/gfx2d/image_decoder.h"  // decode_image: BMP, PNG and JPEG readers, colour key
#include "runtime/gfx2d/image_encoder.h"  // encode_image: PNG, JPEG and BMP writers
#include "runtime/gfx2d/sprite_commands.h"  // load_sprite, load_animation, set_colour_key, sprite sizes
#include "runtime/gfx2d/texture_gl.h"  // create_texture, upload_sprite, free_sprite, mipmapped_sprite_texture
#include "runtime/gfx2d/background.h"  // load_background, set_background_colour
#include "runtime/gfx2d/offscreen_screen.h"  // create_screen, use_screen, end_screen, get_target_size
#include "runtime/gfx2d/grab.h"  // grab_sprite, background_from_screen, sprite_to_pixels, save_sprite, save_screen

#include "runtime/gfx2d/render_state.h"  // alpha mode, alpha test, smoothing, colour key, viewport
#include "runtime/gfx2d/blending.h"      // set_alpha_mode, set_alpha_test, set_smoothing
#include "runtime/gfx2d/sprite_draw.h"   // draw_sprite (rotated, rotozoom, stretched, zoomed), draw_frame
#include "runtime/gfx2d/polygon_draw.h"  // begin_polygon, polygon_vertex, polygon_new_strip, end_polygon
#include "runtime/gfx2d/primitives.h"    // draw_pixel, draw_line, draw_rect, read_pixel
#include "runtime/gfx2d/collision.h"     // sprite_collision, frame_collision
#include "runtime/gfx2d/viewport.h"      // set_viewport, set_orientation, get_viewport
#include "runtime/gfx2d/fonts.h"         // load_font, set_font, print_text, text_width, get_font_size, find_free_font
#include "runtime/gfx2d/background_draw.h"  // draw_background: the tiled picture as the frame's first draw
#include "runtime/gfx2d/default_state.h"  // reset_gl_state: the 2D defaults every frame starts from
