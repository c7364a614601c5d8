// How pixels become texture data, on the CPU: the power-of-two buffer with the picture's bottom
// row in texel row 0, the mipmap chain of the second texture, and the normal map. No OpenGL
// here; texture_gl.cpp uploads what these build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "runtime/gfx2d/pixel_image.h"

namespace qnb {

// Texel storage whose new bytes are left unset: every producer below writes each byte it
// keeps, so zero-filling megabytes first would only cost time.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using TexelBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

// RGBA texels, row 0 at the bottom (t = 0).
struct TextureBuffer {
    int32_t width = 0;
    int32_t height = 0;
    TexelBytes texels;

    uint8_t* at(int32_t x, int32_t y) { return texels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* at(int32_t x, int32_t y) const {
        return texels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

// The rectangle (x, y, w, h) of the image, w or h of 0 meaning "to the right or bottom edge",
// each side cut to max_size, copied into a zero-filled power-of-two buffer (from 16 up) with
// source row y + h - 1 - r in texel row r. Parts of the rectangle outside the image stay
// transparent black. False when a side is below 1 or memory runs out.
bool build_texture_buffer(const PixelImage& image, int32_t x, int32_t y, int32_t w, int32_t h,
                          int32_t max_size, TextureBuffer& out);

// Halves the longer side (per-byte average of neighbour pairs, rounded down) until the buffer
// is square.
void make_square(TextureBuffer& buffer);
// The next smaller mipmap level of a square buffer: each texel the weighted average of a 2 x 2
// block, (4 p00 + 2 p10 + 2 p01 + p11) / 9, (2 p00 + p1) / 3 where the block has one neighbour,
// p00 alone where it has none. Integer arithmetic throughout.
TextureBuffer next_mip_level(const TextureBuffer& level);

// The levels below a top level, each made from the one before by next_mip_level's rule,
// down to 1 x 1, in one block of storage.
struct MipChain {
    struct Level {
        int32_t width = 0;
        int32_t height = 0;
        size_t offset = 0;  // of its first byte in texels
    };
    std::vector<Level> levels;  // level 1 first
    TexelBytes texels;

    const uint8_t* level_texels(size_t i) const { return texels.data() + levels[i].offset; }
};
// False when memory runs out (the chain is then empty).
bool build_mip_chain(const TextureBuffer& top, MipChain& chain);

// Replaces the texels by the normal map of the height field in their blue bytes (Sobel kernels,
// wrap-around at the edges); alpha is kept.
void make_normal_map(TextureBuffer& buffer);

}  // namespace qnb
