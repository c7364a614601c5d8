// The JPEG writer: RGB with baseline tables through libjpeg's 6b interface, into memory.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <memory>

#include <jpeglib.h>

#include "runtime/gfx2d/image_encoder.h"
#include "runtime/gfx2d/jpeg_error_jump.h"

namespace qnb {

bool encode_jpeg(const PixelImage& image, std::vector<uint8_t>& out, int quality) {
    out.clear();
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) {
        return false;
    }
    jpeg_compress_struct info{};
    JpegErrorJump error{};
    info.err = install_jpeg_error_jump(error);
    // The library grows this buffer as it writes. It sits on the heap, so its pointer is still
    // valid to free after an error jump.
    struct Sink {
        unsigned char* data = nullptr;
        unsigned long size = 0;
    };
    auto sink = std::make_unique<Sink>();
    std::vector<uint8_t> row(size_t(image.width) * 3);
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        free(sink->data);
        out.clear();
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &sink->data, &sink->size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* p = image.row(int32_t(info.next_scanline));
        for (int32_t x = 0; x < image.width; ++x) {
            row[size_t(x) * 3 + 0] = p[size_t(x) * 4 + 0];
            row[size_t(x) * 3 + 1] = p[size_t(x) * 4 + 1];
            row[size_t(x) * 3 + 2] = p[size_t(x) * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    out.assign(sink->data, sink->data + sink->size);
    free(sink->data);
    return true;
}

}  // namespace qnb
