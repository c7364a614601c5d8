// Reading pictures: BMP (own code), PNG (libpng) and JPEG (libjpeg), chosen by content, never by
// name. Every decoder works on the whole file in memory, so disk files, memory files and pack
// members load alike, and every decoder fails cleanly on any input: truncated data, absurd
// sizes, unsupported variants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/core/rt_string.h"
#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

// Every decoder leaves `image` cleared when it fails. `colour_key` (R + G*256 + B*65536, -1 for
// none) makes matching pixels (0, 0, 0, 0) where the decoder takes a key.

// Uncompressed BMP with 1, 4, 8, 16, 24 or 32 bits per pixel (core or info header, bottom-up or
// top-down rows, bit-field masks for 16 and 32 bits). Run-length and embedded compressions fail.
bool decode_bmp(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key);
// Grey, RGB, RGBA and palette PNGs (transparency expanded, 16-bit channels stripped). `name` is
// only used in the messages printed for unsupported depths and colour types.
bool decode_png(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key,
                const char* name);
// Baseline and progressive JPEG with 1, 3 or 4 components (no colour key).
bool decode_jpeg(const uint8_t* data, size_t size, PixelImage& image);

// BMP, then PNG, then JPEG.
bool decode_image_bytes(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key,
                        const char* name);
// Reads the resolved name (disk path or memory file) and decodes it.
bool decode_image(const RtString& path, PixelImage& image, int32_t colour_key);

// Colour key of the BMP and RGB decoders: pixels equal to the key become (0, 0, 0, 0), all others
// get alpha 255.
void apply_colour_key(PixelImage& image, int32_t colour_key);

// Edge bleeding for decoder-made alpha: each transparent pixel takes the average colour of its
// opaque neighbours that lie strictly inside the image (0, 0, 0 when there are none), so linear
// filtering does not pull dark fringes into keyed edges.
void bleed_edges(PixelImage& image);

}  // namespace qnb
