// A small hidden window with an OpenGL context for the render tests: draw, then read the back
// buffer (after flushing the draw queue, as every reader must). Each test case runs in its own
// process, so the window lives for one case. The context is of the kind QUENBIT_GL names
// (compatibility when unset), so the same cases run on every kind.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/gfx2d/blending.h"
#include "runtime/gfx2d/grab.h"
#include "runtime/gfx2d/render_state.h"
#include "runtime/gfx2d/sprite_draw.h"
#include "runtime/gfx2d/sprite_store.h"
#include "runtime/gfx2d/viewport.h"
#include "runtime/gl/context_kind.h"
#include "runtime/gl/draw_program.h"
#include "runtime/gl/draw_queue.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_state.h"
#include "runtime/gl/texture_parameters.h"

namespace qnb::testing {

struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

class DrawTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override {
        SDL_SetMainReady();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << "render tests need a display: " << SDL_GetError();
        const GlContextKind kind = context_kind_from_environment(GlContextKind::kCompatibility);
        set_context_kind_attributes(kind);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, window_alpha_bits());
        window_ = SDL_CreateWindow("draw test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
        // As the display starts its context: the kind recorded, the entry points fetched.
        start_gl_context(kind);
        reset_render_state();
        render_state().window_width = kWidth;
        render_state().window_height = kHeight;
        // The 2D defaults the display leaves behind.
        gl_forget_cached_switches();
        gl_enable_cached(GL_DEPTH_TEST, false);
        gl_enable_cached(GL_STENCIL_TEST, false);
        gl_enable_cached(GL_DITHER, false);
        set_alpha_mode(0);
        set_alpha_test(kDefaultAlphaTestThreshold);
        set_viewport(0, 0, 0, 0);
        clear(0, 0, 0);
    }

    // Alpha bits asked of the window; a fixture may ask for none, like many real windows.
    virtual int window_alpha_bits() const { return 8; }

    void TearDown() override {
        flush();
        for (int32_t id : sprites_) {
            GLuint name = sprite_store().slot(id).texture;
            if (name != 0) glDeleteTextures(1, &name);
            sprite_store().reset_slot(id);
        }
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void clear(uint8_t r, uint8_t g, uint8_t b) {
        flush();
        glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // Window pixel (x, y), y from the top.
    Rgba pixel(int x, int y) {
        Rgba c{};
        flush();
        select_read_buffer();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        return c;
    }

    // Every window pixel, rows from the top, as R + G*256 + B*65536.
    std::vector<int32_t> snapshot() {
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        flush();
        select_read_buffer();
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        std::vector<int32_t> out(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* p = &rgba[(size_t(kHeight - 1 - y) * kWidth + x) * 4];
                out[size_t(y) * kWidth + x] = p[0] | (p[1] << 8) | (p[2] << 16);
            }
        return out;
    }

    // Makes sprite id from a w x h picture given per pixel (x, y from the top), laid out as
    // the sprite store does it: power-of-two texture, bottom image row in texel row 0.
    void make_sprite(int32_t id, int w, int h, const std::function<Rgba(int, int)>& colour) {
        const int tw = texture_side_for(w), th = texture_side_for(h);
        std::vector<Rgba> texels(size_t(tw) * th, Rgba{0, 0, 0, 0});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) texels[size_t(h - 1 - y) * tw + x] = colour(x, y);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        forget_texture_parameters(name);  // made here, behind the record's back
        SpriteSlot& slot = sprite_store().slot(id);
        slot.texture = name;
        slot.width = int16_t(w);
        slot.height = int16_t(h);
        slot.tex_width = int16_t(tw);
        slot.tex_height = int16_t(th);
        slot.u_max = float(w) / float(tw);
        slot.v_max = float(h) / float(th);
        sprites_.push_back(id);
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::vector<int32_t> sprites_;
};

}  // namespace qnb::testing
