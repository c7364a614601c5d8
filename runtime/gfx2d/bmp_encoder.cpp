// The BMP writer: 24 bits per pixel, rows bottom-up, translucent pixels in the key colour.
#include "runtime/gfx2d/image_encoder.h"

namespace qnb {

namespace {

// put16 and put32 append values little-endian, the byte order of every BMP field.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

bool encode_bmp(const PixelImage& image, std::vector<uint8_t>& out) {
    out.clear();
    // A pixel buffer shorter than width * height * 4 fails with out left empty.
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        return false;
    }
    // Rows are padded to four bytes: width 5 gives 15 bytes, rounded up to 16.
    const uint32_t stride = (uint32_t(image.width) * 3 + 3) & ~3u;
    const uint32_t data_size = stride * uint32_t(image.height);
    out.reserve(54 + size_t(data_size));
    out.push_back('B');
    out.push_back('M');
    // The 14-byte file header and the 40-byte info header put the pixel data at offset 54.
    put32(out, 54 + data_size);
    put16(out, 0);
    put16(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, uint32_t(image.width));
    put32(out, uint32_t(image.height));  // positive: rows bottom-up
    put16(out, 1);
    put16(out, 24);
    // Compression 0 (uncompressed), the pixel data size, 10000 pixels per metre on both axes, then
    // 0 palette colours used and important.
    put32(out, 0);
    put32(out, data_size);
    put32(out, 10000);
    put32(out, 10000);
    put32(out, 0);
    put32(out, 0);
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* p = image.row(y);
        for (int32_t x = 0; x < image.width; ++x, p += 4) {
            // Any alpha below 255 becomes the solid key colour R 255, G 0, B 128, since 24 bits
            // hold no alpha.
            if (p[3] != 255) {
                out.push_back(128);  // B
                out.push_back(0);    // G
                out.push_back(255);  // R
            } else {
                out.push_back(p[2]);
                out.push_back(p[1]);
                out.push_back(p[0]);
            }
        }
        // The padding bytes are zero.
        for (uint32_t pad = uint32_t(image.width) * 3; pad < stride; ++pad) out.push_back(0);
    }
    return true;
}

}  // namespace qnb
