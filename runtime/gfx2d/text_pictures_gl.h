// Printing from text pictures (text_pictures.h): a text printed a second time, in a font whose
// glyphs copy their texels one to one, draws from a picture of the whole text as one quad, with
// the same pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/gfx2d/font_metrics.h"
#include "runtime/gfx2d/sprite_store.h"

namespace qnb {

// Queues the text from its picture (making one for a text printed before) and returns true;
// false when the glyphs are to be drawn one by one instead.
bool print_from_picture(std::string_view text, double x, double y, bool proportional, const SpriteSlot& font,
                        const FontMetrics& metrics);
// The texels of a font texture changed or the texture goes: pictures made from it go too.
void forget_text_pictures(uint32_t font_texture);

}  // namespace qnb
