// Bitmap fonts: 32 fonts, each a picture of 16 glyph cells per row in sprite slot 0xFFE0 + n
// with per-glyph measurements; one of them is current for printing and measuring.
#pragma once

#include <cstdint>

#include "runtime/core/rt_string.h"
#include "runtime/gfx2d/font_metrics.h"

namespace qnb {

// Loads a BMP or PNG font picture into font n and makes it current. A file that cannot be
// read or decoded leaves the built-in font there (last error 3); n outside 0..31 gives last
// error 7 and changes nothing. An empty name empties font n.
void load_font(const RtString& name, int32_t n);
// Makes font n current; n outside 0..31 gives last error 7 and no change.
void set_font(int32_t n);
// Prints text with the current font, the first glyph's top-left at (x, y) rounded up;
// proportional uses each glyph's measured width, else whole cells.
void print_text(const RtString& text, double x, double y, bool proportional);
// Width in pixels print_text would advance.
int32_t text_width(const RtString& text, bool proportional);
// Cell size of the current font.
void get_font_size(int32_t& cell_width, int32_t& cell_height);
void get_font_size(double& cell_width, double& cell_height);
// The highest font index from 31 down whose picture is narrower than 16 pixels; -1 if none.
int32_t find_free_font();

// Internal: makes font n from the built-in dot-matrix design.
void build_builtin_font(int32_t n);
// Start-up: font slot n gets the built-in font, so text shows even without a font file.
void prepare_font_slot(int32_t n);
// Start-up: loads the first of the default font files that exists into font 0; none found
// is no error.
void load_default_font();
// The current font index and the measurements of font n (0..31).
int32_t current_font();
const FontMetrics& font_metrics(int32_t n);

}  // namespace qnb
