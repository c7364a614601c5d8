// The disk's pictures, computed pixel by pixel: demo-scene effects (plasma, rings, raster bars,
// a fractal ...) with the track's number on top. All 800 x 600.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/pixel_image.h"

namespace mediagen {

inline constexpr int kPictureWidth = 800;
inline constexpr int kPictureHeight = 600;

// Title picture "16.jpg": the disk's name over a plasma.
qnb::PixelImage make_title_picture();
// Picture of track k (0..12), each with its own effect and palette.
qnb::PixelImage make_track_picture(int k);
// "Greetings.jpg", shown while Space is held.
qnb::PixelImage make_greetings_picture();
// "funny.jpg", behind the second scroller.
qnb::PixelImage make_funny_picture();
// A picture of one flat colour (R + G*256 + B*65536): the test album's pictures, which a
// screenshot can tell apart by a single pixel.
qnb::PixelImage make_flat_picture(uint32_t rgb);

}  // namespace mediagen
