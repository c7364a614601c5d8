// Writing pictures: PNG (libpng), JPEG (libjpeg, quality 80 by default) and BMP (own writer).
// The byte encoders need no window and no OpenGL, so tools can make images with them too.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/rt_string.h"
#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

enum class ImageFormat { kPng, kJpeg, kBmp };

// The format a file name asks for: ".png" (any case, the dot fourth from the end) is PNG, a name
// ending in "jpg" (any case) is JPEG, anything else is BMP.
ImageFormat image_format_for_name(std::string_view name);

// Byte encoders. Each fails (false, `out` empty) on an empty image or a library error.
bool encode_png(const PixelImage& image, std::vector<uint8_t>& out);
// RGB at the given quality with baseline tables; alpha is dropped.
bool encode_jpeg(const PixelImage& image, std::vector<uint8_t>& out, int quality = 80);
// 24-bit bottom-up BMP; every pixel whose alpha is not 255 is written as R 255, G 0, B 128 so
// that loading it back with the default colour key restores the transparency.
bool encode_bmp(const PixelImage& image, std::vector<uint8_t>& out);
bool encode_image_bytes(ImageFormat format, const PixelImage& image, std::vector<uint8_t>& out);

// Encodes the image in the format its name asks for and writes it to that file. The data go to
// a temporary file beside the target, which then replaces the target, so a failed save never
// loses an existing picture. Memory-file names ("mem://...") are refused.
bool encode_image(const RtString& path, const PixelImage& image);

// Writes bytes to a file through a temporary file and a rename (used by encode_image).
bool write_file_replacing(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace qnb
