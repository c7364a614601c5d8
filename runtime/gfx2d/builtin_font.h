// The built-in font: a 5 x 6 dot-matrix design of the runtime's own, drawn white with a dark
// outline into a 128 x 64 picture of 16 x 8 cells. It stands in whenever a font file cannot be
// loaded, so text always shows.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

inline constexpr int32_t kBuiltinFontWidth = 128;
inline constexpr int32_t kBuiltinFontHeight = 64;
inline constexpr int32_t kBuiltinCell = 8;

// Dot pattern of glyph c (32..127): bit (row * 5 + column) set for a dot; 0 for other codes.
uint32_t builtin_glyph_pattern(int32_t c);

// Draws the whole font picture: dots (255, 255, 255, 255) at cell columns 1..5 and rows 1..6,
// the clear pixels around a dot (all eight neighbours) in the outline colour (8, 8, 8, 255),
// everything else (0, 0, 0, 0). Glyphs 0..31 are blank.
void draw_builtin_font(PixelImage& image);

}  // namespace qnb
