// The disk's bitmap font: our own 5 x 8 dot design, drawn at double width into 12 x 16 cells,
// 16 cells by 16 rows (192 x 256 pixels), one cell per Latin-1 code. The ink of every glyph
// stays within the top 13 rows of its cell, so lines stepped by the cell width (12 pixels)
// do not run into each other.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/gfx2d/pixel_image.h"

namespace mediagen {

inline constexpr int kCellWidth = 12;
inline constexpr int kCellHeight = 16;

using GlyphCell = std::array<std::array<bool, kCellWidth>, kCellHeight>;

// The cell of one code (0..255); codes without a glyph (controls) are empty.
GlyphCell glyph_cell(uint8_t code);

// The whole font picture: white ink on black, fully opaque.
qnb::PixelImage make_font_image();

// Draws text with the font into an image, each cell pixel as a scale x scale block.
void draw_text(qnb::PixelImage& image, int x, int y, std::string_view text, int scale, uint32_t rgb);

// Width in pixels of text drawn by draw_text.
int text_width(std::string_view text, int scale);

}  // namespace mediagen
