// Texture creation and the sprite slots' OpenGL side.
#include "runtime/gfx2d/texture_gl.h"

#include <new>

#include "runtime/gfx2d/background.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/text_pictures_gl.h"
#include "runtime/gfx2d/texture_build.h"
#include "runtime/gl/context_kind.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/texture_parameters.h"

namespace qnb {

void set_unpack_state() {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // ES 2 has no other unpacking parameters: its rows are always whole.
    if (current_context_kind() == GlContextKind::kEs2) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
}

namespace {

// Whether every pixel has alpha 255 (a normal map keeps the picture's alpha).
bool all_opaque(const PixelImage& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255) return false;
    return true;
}

// The sizes a slot draws with, for the picture its texture was made from.
void fill_slot_sizes(SpriteSlot& slot, const PixelImage& image) {
    slot.width = int16_t(image.width);
    slot.height = int16_t(image.height);
    slot.tex_width = int16_t(texture_side_for(image.width));
    slot.tex_height = int16_t(texture_side_for(image.height));
    slot.u_max = float(slot.width) / float(slot.tex_width);
    slot.v_max = float(slot.height) / float(slot.tex_height);
    slot.opaque = all_opaque(image);
}

void upload_level(GLint level, int32_t width, int32_t height, const uint8_t* texels) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
}

}  // namespace

int32_t max_texture_size() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return int32_t(size);
}

bool create_texture(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                    uint32_t& texture, bool normal_map, bool nearest) {
    TextureBuffer buffer;
    if (!build_texture_buffer(image, x, y, w, h, max_texture_size(), buffer)) return false;
    set_unpack_state();
    GLuint name = texture;
    if (name != 0) {
        release_queued_texture(name);
        glDeleteTextures(1, &name);
    } else {
        glGenTextures(1, &name);
        if (name == 0) return false;
    }
    texture = name;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    note_texture_parameters(name, TextureWrap::kRepeat, nearest ? TextureFilter::kNearest : TextureFilter::kLinear);
    if (normal_map) make_normal_map(buffer);
    upload_level(0, buffer.width, buffer.height, buffer.texels.data());
    return true;
}

uint32_t mipmapped_sprite_texture(int32_t id) {
    if (!SpriteStore::valid_id(id)) return 0;
    SpriteSlot& slot = sprite_store().slot(id);
    if (slot.mip_texture != 0 || !slot.mipmappable || slot.texture == 0) return slot.mip_texture;
    // The texture holds exactly the buffer it was made from (RGBA in, RGBA stored), so reading it
    // back gives the bytes a copy made at load would have had, without keeping them all along.
    TextureBuffer buffer;
    try {
        buffer.texels.resize(size_t(slot.tex_width) * size_t(slot.tex_height) * 4);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    buffer.width = slot.tex_width;
    buffer.height = slot.tex_height;
    flush();  // a grab into the slot may still wait in the queue
    if (!read_texture_texels(slot.texture, buffer.width, buffer.height, buffer.texels.data())) return 0;
    make_square(buffer);
    MipChain chain;
    if (!build_mip_chain(buffer, chain)) return 0;
    GLuint mip = 0;
    glGenTextures(1, &mip);
    if (mip == 0) return 0;
    forget_texture_parameters(mip);  // a reused name's record says nothing of this texture
    set_unpack_state();
    glBindTexture(GL_TEXTURE_2D, mip);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // Level 0 is the squared buffer; the levels below lie in one block, handed over where they are.
    upload_level(0, buffer.width, buffer.height, buffer.texels.data());
    for (size_t i = 0; i < chain.levels.size(); ++i)
        upload_level(GLint(i + 1), chain.levels[i].width, chain.levels[i].height, chain.level_texels(i));
    slot.mip_texture = mip;
    return mip;
}

void free_sprite(int32_t id) {
    if (!SpriteStore::valid_id(id)) return;
    SpriteStore& store = sprite_store();
    store.drop_collision_mask(id);
    SpriteSlot& slot = store.slot(id);
    // Queued draws of the sprite go out before its texture does, and so do the pictures of texts
    // printed with it (a font).
    forget_text_pictures(slot.texture);
    delete_texture(slot.texture);
    delete_texture(slot.mip_texture);
    store.reset_slot(id);
}

namespace {

// A picture loaded over a loaded picture whose texture has the same size takes over that
// texture: its texels go into the storage the driver already holds, instead of storage newly
// allocated and cleared. False, with nothing changed, when the slot holds no such texture.
bool replace_loaded_texels(int32_t id, const PixelImage& image, bool normal_map) {
    SpriteStore& store = sprite_store();
    SpriteSlot& slot = store.slot(id);
    if (!slot.mipmappable || slot.texture == 0 || slot.tex_width != texture_side_for(image.width) ||
        slot.tex_height != texture_side_for(image.height))
        return false;
    // Of the same size as the old picture, the new one leaves the texels around it as they are:
    // transparent black already. Its rows then go up straight from the image, bottom row first,
    // with no texture-sized buffer between.
    const bool same_size = slot.width == image.width && slot.height == image.height && slot.clear_around &&
                           !normal_map && image.width <= max_texture_size() && image.height <= max_texture_size();
    TextureBuffer buffer;
    if (!same_size) {
        if (!build_texture_buffer(image, 0, 0, image.width, image.height, max_texture_size(), buffer) ||
            buffer.width != slot.tex_width || buffer.height != slot.tex_height)
            return false;
        if (normal_map) make_normal_map(buffer);
    }
    const uint32_t texture = slot.texture;
    delete_texture(slot.mip_texture);  // a copy of the old picture
    release_queued_texture(texture);   // queued draws of the old picture go out first
    store.reset_slot(id);              // frames, collision mask: those of the old picture
    glBindTexture(GL_TEXTURE_2D, texture);
    set_unpack_state();
    if (same_size) {
        for (int32_t r = 0; r < image.height; ++r)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, r, image.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            image.at(0, image.height - 1 - r));
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, buffer.width, buffer.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        buffer.texels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    note_texture_parameters(texture, TextureWrap::kRepeat, TextureFilter::kLinear);
    slot.texture = texture;
    slot.mipmappable = true;
    slot.clear_around = !normal_map;
    return true;
}

// A slot made afresh from the picture.
bool upload_new_sprite(int32_t id, const PixelImage& image, bool normal_map) {
    free_sprite(id);
    if (!SpriteStore::valid_id(id) || image.empty()) return false;
    SpriteSlot& slot = sprite_store().slot(id);
    const bool font = id >= kFontSpriteBase;
    uint32_t texture = 0;
    const bool ok = create_texture(image, 0, 0, image.width, image.height, texture, font ? false : normal_map, font);
    slot.texture = texture;
    if (!ok) {
        free_sprite(id);
        return false;
    }
    fill_slot_sizes(slot, image);
    slot.mipmappable = !font;
    slot.clear_around = font || !normal_map;
    return true;
}

}  // namespace

bool upload_sprite(int32_t id, const PixelImage& image, bool normal_map) {
    const bool font = id >= kFontSpriteBase;
    if (!SpriteStore::valid_id(id) || image.empty() || font || !replace_loaded_texels(id, image, normal_map))
        return upload_new_sprite(id, image, normal_map);
    fill_slot_sizes(sprite_store().slot(id), image);
    return true;
}

void free_all_sprites() {
    for (int32_t id = 0; id < kSpriteSlotCount; ++id) free_sprite(id);
    for (int32_t n = 0; n < kBackgroundRecords; ++n) free_background(n);
}

}  // namespace qnb
