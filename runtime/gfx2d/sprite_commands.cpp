// Sprite loading commands over the decoders and the texture maker.
#include "runtime/gfx2d/sprite_commands.h"

#include <vector>

#include "runtime/core/last_error.h"
#include "runtime/files/name_resolution.h"
#include "runtime/gfx2d/image_decoder.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/texture_gl.h"

namespace qnb {

namespace {

// Last error starts at success. Only load_picture sets it to kErrNoSuchFile, so an empty name
// frees the slot with success still reported.
void load_into_slot(const RtString& name, int32_t id, bool normal_map) {
    set_last_error(kErrSuccess);
    PixelImage image;
    // The slot is emptied when nothing can be loaded; a new picture replaces the old one itself
    // (into the old texture when it has the same size).
    if (name.empty() || !load_picture(name, image)) {
        free_sprite(id);
        return;
    }
    upload_sprite(id, image, normal_map);
}

// R goes into the low byte and A into the top byte, the reverse of the unpacking in
// sprite_from_pixels.
uint32_t pack_pixel(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Reads the file, decodes it with the current colour key, and bleeds edges when the alpha was made
// by the decoder. A missing file and an undecodable one both report kErrNoSuchFile.
bool load_picture(const RtString& name, PixelImage& image) {
    std::vector<uint8_t> bytes;
    if (!read_whole_file(name, bytes) ||
        !decode_image_bytes(bytes.data(), bytes.size(), image, render_state().colour_key, name.c_str())) {
        image.clear();
        set_last_error(kErrNoSuchFile);
        return false;
    }
    if (!image.alpha_from_file) bleed_edges(image);
    return true;
}

void load_sprite(const RtString& name, int32_t id) { load_into_slot(name, id, false); }

void load_sprite_as_normal_map(const RtString& name, int32_t id) { load_into_slot(name, id, true); }

// If the load fails, the slot is empty (width 0), so set_sprite_frame_size leaves it alone.
void load_animation(const RtString& name, int32_t id, int32_t frame_width, int32_t frame_height) {
    load_sprite(name, id);
    set_sprite_frame_size(id, frame_width, frame_height);
}

void set_sprite_frame_size(int32_t id, int32_t frame_width, int32_t frame_height) {
    SpriteSlot& slot = sprite_store().slot(id);
    // A slot without a picture keeps its frame size.
    if (slot.width <= 0) return;
    slot.frame_width = int16_t(frame_width);
    slot.frame_height = int16_t(frame_height);
}

// Affects later loads and the alpha of later pixel, line, rectangle and polygon colours, not
// sprites already loaded.
void set_colour_key(int32_t colour) { render_state().colour_key = colour; }

void get_sprite_size(int32_t id, int32_t& width, int32_t& height) {
    const SpriteSlot& slot = sprite(id);
    width = slot.width;
    height = slot.height;
}

void get_sprite_size(int32_t id, double& width, double& height) {
    const SpriteSlot& slot = sprite(id);
    width = slot.width;
    height = slot.height;
}

int32_t get_sprite_texture(int32_t id) { return int32_t(sprite(id).texture); }

int32_t find_free_sprite() { return sprite_store().find_free(); }

bool sprite_from_pixels(const RtArray<int32_t>& pixels, int32_t id, int32_t width, int32_t height) {
    // The array must hold exactly width * height values. A 4x2 sprite needs 8.
    if (width < 1 || height < 1 || int64_t(pixels.element_count()) != int64_t(width) * height) {
        return false;
    }
    PixelImage image;
    if (!image.resize(width, height)) return false;
    const int32_t* src = pixels.data();
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // Each value is split low byte first into R, G, B, A. For example, 0xFF0000FF gives opaque
        // red (255, 0, 0, 255).
        uint32_t v = uint32_t(src[i]);
        uint8_t* p = &image.pixels[i * 4];
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        p[3] = uint8_t(v >> 24);
    }
    return upload_sprite(id, image, false);
}

bool load_pixels(const RtString& name, RtArray<int32_t>& pixels, int32_t& width, int32_t& height) {
    set_last_error(kErrSuccess);
    width = 0;
    // Sizes are zeroed first, so any failure leaves them at 0.
    height = 0;
    PixelImage image;
    if (!load_picture(name, image) || image.empty()) return false;
    pixels.dim(image.width * image.height, 0, 0, 0);
    // False when the array did not end up holding width * height elements after dim.
    if (pixels.element_count() != image.width * image.height) return false;
    int32_t* out = pixels.data();
    for (size_t i = 0; i < size_t(image.width) * size_t(image.height); ++i) {
        // Each pixel is packed back as R + G*256 + B*65536 + A*2^24.
        out[i] = int32_t(pack_pixel(&image.pixels[i * 4]));
    }
    // The sizes are set only on success.
    width = image.width;
    height = image.height;
    return true;
}

}  // namespace qnb
