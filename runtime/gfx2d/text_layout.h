// Laying out text in a bitmap font: the triangle strip print_text draws, and text widths.
// Pure; text_output_gl.cpp draws the strip.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/gfx2d/font_metrics.h"
#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// One strip vertex as OpenGL reads it: position x, y, z at 0, texture s, t at 12.
struct TextVertex {
    float x, y, z, s, t;
};
static_assert(sizeof(TextVertex) == 20, "the text strip uses a stride of 20 bytes");

// Four vertices per glyph, all glyphs in one strip: adjoining glyphs meet at the same x, so
// the joining triangles have no area. The top-left of the first glyph is (x, y) rounded up to
// whole pixels. Printing stops at the first glyph code 0. `out` is reused (cleared first).
void layout_text(std::string_view text, double x, double y, bool proportional, const SpriteSlot& picture,
                 const FontMetrics& metrics, std::vector<TextVertex>& out);

// The same for a piece of a longer text: the pen starts at `pen` (already whole) and is left
// after the last glyph laid out. False when a glyph code 0 ended the text.
bool layout_text_piece(std::string_view piece, double* pen, double y, bool proportional, const SpriteSlot& picture,
                       const FontMetrics& metrics, std::vector<TextVertex>& out);

// Width in pixels print_text advances: the sum of the glyph widths (proportional) or the length
// times the cell width (fixed).
int32_t text_width_in(std::string_view text, bool proportional, const SpriteSlot& picture,
                      const FontMetrics& metrics);

}  // namespace qnb
