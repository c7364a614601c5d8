// The BMP decoder: own code, every uncompressed depth. All fields are little-endian; every read
// is checked against the data actually present.
#include <algorithm>
#include <cstdlib>

#include "runtime/gfx2d/image_decoder.h"

namespace qnb {

namespace {

// rd16 and rd32 read little-endian values; rd32 joins two 16-bit halves, low half first.
uint32_t rd16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t rd32(const uint8_t* p) { return rd16(p) | rd16(p + 2) << 16; }

// shift is the position of the mask's lowest set bit and max the mask shifted down by it; extract
// scales the field to 0..255. For the 16-bit red mask 0x7C00, shift is 10 and max 31, so a field
// of 31 gives 255 and 16 gives 131.
struct ChannelMask {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;  // mask >> shift

    explicit ChannelMask(uint32_t m) : mask(m) {
        // A zero mask keeps max at 0, so that channel reads as 0; without this return the shift
        // loop would never end.
        if (m == 0) return;
        while (!(m & 1u)) {
            m >>= 1;
            ++shift;
        }
        max = m;
    }
    uint8_t extract(uint32_t pixel) const {
        if (max == 0) return 0;
        // The widening to 64 bits keeps field * 255 from overflowing when the mask covers all 32
        // bits.
        return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / max);
    }
};

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

}  // namespace

// The result has rows top first, four bytes per pixel (R, G, B, A), and alpha 255 until the colour
// key is applied.
bool decode_bmp(const uint8_t* data, size_t size, PixelImage& image, int32_t colour_key) {
    image.clear();
    // 18 bytes cover the 14-byte file header plus the info header's size field.
    if (!data || size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    // offset is where the pixel rows begin; header_size chooses between the 12-byte header with
    // 16-bit fields and headers of 40 bytes or more.
    const size_t offset = rd32(data + 10);
    const uint32_t header_size = rd32(data + 14);

    int64_t width = 0;
    int64_t height = 0;
    uint32_t bits = 0;
    uint32_t compression = kBiRgb;
    size_t palette_start = 0;
    size_t palette_entry = 4;
    size_t palette_count = 0;
    if (header_size == 12) {
        // 26 is the 14-byte file header plus the 12-byte header.
        if (size < 26 || offset < 26) return false;
        width = rd16(data + 18);
        height = rd16(data + 20);
        bits = rd16(data + 24);
        palette_start = 26;
        palette_entry = 3;
        // This header's palette has 2^bits entries of three bytes each; depths above 8 have no
        // palette.
        palette_count = bits <= 8 ? size_t(1) << bits : 0;
    } else if (header_size >= 40) {
        if (size < 54 || offset < 54) return false;
        // The cast to int32_t keeps a negative height signed, because its sign marks top-down
        // rows.
        width = int32_t(rd32(data + 18));
        height = int32_t(rd32(data + 22));
        bits = rd16(data + 28);
        compression = rd32(data + 30);
        // The palette follows the header, whatever its version (40, 108 or 124 bytes).
        palette_start = 14 + size_t(header_size);
        // The colour count stored in the header is not read: 256 is taken, and the room before the
        // pixel data cuts it down below.
        if (bits <= 8) palette_count = 256;
    } else {
        return false;
    }
    // A negative height means the file stores the top row first; the height is made positive after
    // the sign is read.
    const bool top_down = height < 0;
    height = std::llabs(height);
    if (!PixelImage::acceptable_size(width, height)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;

    // Bit-field masks (16 and 32 bits) sit right after the 40-byte header fields in every header
    // version. Run-length, JPEG and PNG payloads are not decoded: failing beats showing noise.
    ChannelMask red(bits == 16 ? 0x7C00u : 0xFF0000u);
    ChannelMask green(bits == 16 ? 0x03E0u : 0x00FF00u);
    ChannelMask blue(bits == 16 ? 0x001Fu : 0x0000FFu);
    // With bit fields, the three masks at bytes 54..65 replace the defaults (5-5-5 for 16 bits,
    // 8-8-8 for 32).
    if (compression == kBiBitfields && (bits == 16 || bits == 32)) {
        if (size < 66) return false;
        red = ChannelMask(rd32(data + 54));
        green = ChannelMask(rd32(data + 58));
        blue = ChannelMask(rd32(data + 62));
        // With a 40-byte header the masks lie between the header and the palette, so the palette
        // start moves 12 bytes past them.
        if (header_size == 40) palette_start += 12;
    } else if (compression != kBiRgb) {
        return false;
    }

    // Palette: only the entries lying wholly between its start and the pixel data.
    std::vector<uint8_t> palette;  // R, G, B per entry
    if (bits <= 8) {
        // Only entries ending before both the pixel data and the file end count: with offset 1078,
        // start 54 and 4-byte entries, room is 256.
        size_t end = std::min(offset, size);
        size_t room = end > palette_start ? (end - palette_start) / palette_entry : 0;
        palette_count = std::min(palette_count, room);
        if (palette_count == 0) return false;  // a paletted picture without colours
        palette.resize(palette_count * 3);
        for (size_t i = 0; i < palette_count; ++i) {
            const uint8_t* e = data + palette_start + i * palette_entry;
            // Palette entries are stored B, G, R and are copied out as R, G, B.
            palette[i * 3 + 0] = e[2];
            palette[i * 3 + 1] = e[1];
            palette[i * 3 + 2] = e[0];
        }
    }

    // Rows are padded to whole 4-byte words: width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
    // words, so the stride is 12 bytes.
    const size_t stride = ((size_t(width) * bits + 31) / 32) * 4;
    // The division avoids computing stride * height, which could overflow.
    if (offset > size || (size - offset) / stride < size_t(height)) return false;  // truncated
    if (!image.resize(int32_t(width), int32_t(height))) return false;

    for (int32_t r = 0; r < int32_t(height); ++r) {
        // A bottom-up file stores the image's last row first.
        const size_t file_row = top_down ? size_t(r) : size_t(height - 1 - r);
        const uint8_t* src = data + offset + file_row * stride;
        uint8_t* out = image.row(r);
        for (int32_t x = 0; x < int32_t(width); ++x, out += 4) {
            if (bits <= 8) {
                uint32_t index;
                if (bits == 8) {
                    index = src[x];
                } else if (bits == 4) {
                    // At 4 bits the high nibble holds the even, left-hand pixel.
                    index = (x & 1) ? src[x >> 1] & 0x0F : src[x >> 1] >> 4;
                } else {
                    // At 1 bit the most significant bit holds the leftmost pixel of each group of
                    // eight.
                    index = (src[x >> 3] >> (7 - (x & 7))) & 1;
                }
                if (index < palette_count) {
                    out[0] = palette[index * 3 + 0];
                    out[1] = palette[index * 3 + 1];
                    out[2] = palette[index * 3 + 2];
                } else {
                    // An index beyond the palette reads as black instead of past the table.
                    out[0] = out[1] = out[2] = 0;
                }
            } else if (bits == 24) {
                // 24-bit pixels are stored B, G, R.
                const uint8_t* p = src + size_t(x) * 3;
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
            } else {
                uint32_t v = bits == 16 ? rd16(src + size_t(x) * 2) : rd32(src + size_t(x) * 4);
                out[0] = red.extract(v);
                out[1] = green.extract(v);
                out[2] = blue.extract(v);
            }
            // Every pixel is opaque, because no alpha field is read, even at 32 bits.
            out[3] = 255;
        }
    }
    apply_colour_key(image, colour_key);
    // Any transparency now comes only from the colour key.
    image.alpha_from_file = false;
    return true;
}

}  // namespace qnb
