// 2D graphics: sprite store and image decoders, drawing and blending, bitmap fonts, offscreen screens.
#pragma once

#include "runtime/gfx2d/pixel_image.h"   // PixelImage: decoded RGBA pictures
#include "runtime/gfx2d/sprite_store.h"  // SpriteStore: the 65,536 sprite slots
#include "runtime/gfx2d/image_encoder.h"  // encode_image: PNG, JPEG and BMP writers

#include "runtime/gfx2d/render_state.h"  // alpha mode, alpha test, smoothing, colour key, viewport
