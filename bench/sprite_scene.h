// The sprite load the drawing benchmarks share with their references, on the desktop and in
// the browser: where each 32 x 32 sprite goes in an 800 x 600 frame, and its picture.
#pragma once

#include <cstdint>

#include "runtime/gfx2d/pixel_image.h"

namespace bench_scene {

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// The same positions for every renderer, spread over the frame by a fixed sequence.
inline int position_x(int i) { return (i * 37) % (kWidth - 32); }
inline int position_y(int i) { return (i * 53) % (kHeight - 32); }

// A 32 x 32 picture with a soft round edge, as sprites in games have.
inline qnb::PixelImage sprite_picture() {
    qnb::PixelImage picture;
    picture.resize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = picture.at(x, y);
            const int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
            p[0] = uint8_t(x * 8);
            p[1] = uint8_t(y * 8);
            p[2] = 128;
            p[3] = d2 < 196 ? 255 : d2 < 256 ? uint8_t((256 - d2) * 4) : 0;
        }
    return picture;
}

}  // namespace bench_scene
