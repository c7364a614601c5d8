// The PNG decoder through the system's libpng, reading from memory. libpng reports errors by
// calling an error function that must not return; it jumps back here and the decode fails.
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include <png.h>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/image_decoder.h"

namespace qnb {

namespace {

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// State touched after setjmp lives on the heap so that it is still valid after a jump.
struct PngDecode {
    PngSource source{};
    std::vector<uint8_t> rows;
    std::vector<png_bytep> row_pointers;
};

// libpng calls this to read the next `length` bytes. pos never passes size, so `size - pos` cannot
// wrap. A read past the end raises a libpng error, which jumps back to decode_png through
// png_fail.
void read_bytes(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->pos) png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, length);
    source->pos += length;
}

// libpng's error function must not return, so this jumps back to the setjmp in decode_png, which
// then returns false.
[[noreturn]] void png_fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings are swallowed, so only hard errors affect the decode.
void png_quiet_warning(png_structp, png_const_charp) {}

}  // namespace

bool decode_png(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key,
                const char* name) {
    image.clear();
    // Clearing first means every failure below leaves an empty image. Only bytes 1 to 3 are
    // checked: they must spell PNG.
    if (!data || size < 4 || std::memcmp(data + 1, "PNG", 3) != 0) return false;

    auto state = std::make_unique<PngDecode>();
    state->source = PngSource{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail,
                                             png_quiet_warning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // A libpng error anywhere below lands here. state was created before this point and is freed
    // normally when the function returns.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.clear();
        return false;
    }
    png_set_read_fn(png, &state->source, read_bytes);
    // Makes libpng refuse wider or taller images while reading the header, before anything is
    // allocated for them.
    png_set_user_limits(png, PixelImage::kMaxSide, PixelImage::kMaxSide);
    png_read_info(png, info);

    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    // The transforms below aim for 8 bits per channel with 1, 3 or 4 channels: palette becomes
    // RGB, low-depth grey becomes 8-bit, tRNS becomes an alpha channel, and 16-bit is cut to 8.
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (depth < 8) png_set_packing(png);
    // Lets png_read_image run all interlace passes itself, so the rows come out whole.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const int channels = png_get_channels(png, info);
    const int out_depth = png_get_bit_depth(png, info);
    const int out_type = png_get_color_type(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Two channels (grey with alpha, which includes grey with tRNS) is not among the accepted
    // counts, so such files fail here.
    bool ok = channels == 1 || channels == 3 || channels == 4;
    if (ok && out_depth != 8) {
        char line[1100];
        std::snprintf(line, sizeof line, "File %s has bit depth %d.\n", name ? name : "", out_depth);
        print_out(line);
        print_out("Only bit depth of 8 is supported.");
        ok = false;
    }
    if (ok && out_type != PNG_COLOR_TYPE_GRAY && out_type != PNG_COLOR_TYPE_RGB &&
        out_type != PNG_COLOR_TYPE_RGB_ALPHA) {
        char line[1100];
        std::snprintf(line, sizeof line, "File %s has unsupported color type.\n", name ? name : "");
        print_out(line);
        print_out("Types GRAY, RGB and RGB_ALPHA are supported.");
        ok = false;
    }
    if (ok) ok = PixelImage::acceptable_size(width, height) && image.resize(int32_t(width), int32_t(height));
    if (!ok) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.clear();
        return false;
    }

    // libpng's rows are packed at `channels` bytes per pixel in one block; for example, 100 pixels
    // of RGB take 300 bytes per row.
    const size_t row_bytes = size_t(width) * size_t(channels);
    try {
        state->rows.resize(row_bytes * height);
        state->row_pointers.resize(height);
    } catch (const std::bad_alloc&) {
        png_destroy_read_struct(&png, &info, nullptr);
        image.clear();
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) state->row_pointers[y] = state->rows.data() + y * row_bytes;
    png_read_image(png, state->row_pointers.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    for (png_uint_32 y = 0; y < height; ++y) {
        const uint8_t* src = state->row_pointers[y];
        uint8_t* out = image.row(int32_t(y));
        // Each pixel is widened to RGBA. Grey value 90 becomes (90, 90, 90, 255), and RGB gets
        // alpha 255.
        for (png_uint_32 x = 0; x < width; ++x, out += 4, src += channels) {
            if (channels == 1) {
                out[0] = out[1] = out[2] = src[0];
                out[3] = 255;
            } else {
                out[0] = src[0];
                out[1] = src[1];
                out[2] = src[2];
                out[3] = channels == 4 ? src[3] : 255;
            }
        }
    }
    // Only RGB sources are matched against the colour key; grey and RGBA images keep their alpha.
    if (channels == 3) apply_colour_key(image, colour_key);
    // For grey and RGB images the decoder made the alpha, so load_picture runs edge bleeding on
    // them.
    image.alpha_from_file = channels == 4;
    return true;
}

}  // namespace qnb
