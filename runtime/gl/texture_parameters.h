// Wrap and filter parameters of each texture, as last set through here: a draw sets them only
// when they change for that texture, since every change makes the driver revalidate it.
#pragma once

#include <cstdint>

namespace qnb {

enum class TextureWrap : uint8_t { kRepeat, kClampToEdge };
// kAsItIs leaves the filter the texture has (text draws keep their font's filter).
enum class TextureFilter : uint8_t { kNearest, kLinear, kAsItIs };

// Sets wrap S/T and the two filters of `texture`, which must be bound to GL_TEXTURE_2D, where
// they differ from what was recorded for it (everything is set for a texture not known yet).
void apply_texture_parameters(uint32_t texture, TextureWrap wrap, TextureFilter filter);
// A new texture name bound to GL_TEXTURE_2D with this wrap and filter set and recorded; 0 when
// OpenGL gives no name.
uint32_t new_texture(TextureWrap wrap, TextureFilter filter);
// Records parameters that code making a texture set by itself.
void note_texture_parameters(uint32_t texture, TextureWrap wrap, TextureFilter filter);
// Forgets a texture (deleted, or its name about to be reused): its next draw sets everything.
void forget_texture_parameters(uint32_t texture);
// Forgets every texture (a new OpenGL context).
void forget_all_texture_parameters();

}  // namespace qnb
