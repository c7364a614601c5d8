// Framebuffer objects through the fetched entry points (core names, or EXT names on old desktop
// drivers): making, binding and deleting a screen's framebuffer, and reading a texture's texels
// through one.
#include <SDL2/SDL.h>

#include <vector>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/offscreen_screen.h"
#include "runtime/gl/context_kind.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_entry_points.h"

namespace qnb {

namespace {

const GlEntryPoints& fbo() { return gl_entry_points(); }

// Whether the context has framebuffer objects at all (the entry points are fetched as it starts).
bool have_framebuffers() { return fbo().has_framebuffers(); }

// When set, framebuffers_available reports false while the entry points stay loaded;
// make_framebuffer and read_texture_texels check only have_framebuffers.
bool g_forced_fallback = false;
OffscreenScreen g_screens[kScreenCount];
OffscreenScreen g_detached;

}  // namespace

// An index outside the table returns a scratch screen that is reset on every such call, so
// anything written to it is lost.
OffscreenScreen& offscreen_screen(int32_t n) {
    if (n < 0 || n >= kScreenCount) {
        g_detached = OffscreenScreen{};
        return g_detached;
    }
    return g_screens[n];
}

void load_framebuffer_entry_points() {
    if (!have_framebuffers()) write_log("can't use framebuffer object\n");
}

bool framebuffers_available() { return have_framebuffers() && !g_forced_fallback; }

void force_framebuffer_fallback(bool on) { g_forced_fallback = on; }

bool bind_screen(OffscreenScreen& screen) {
    if (!fbo().BindFramebuffer) return false;
    // saved_binding is -1 while the screen is unbound; a second bind without an unbind is refused
    // so the first saved binding is kept.
    if (screen.saved_binding != -1) {
        write_log("Trying to rebind the same FBO again. Need to end first\n");
        return false;
    }
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &current);
    // Saves whatever framebuffer was bound, so unbind_screen returns to it rather than to the
    // window.
    screen.saved_binding = current;
    fbo().BindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    return true;
}

void unbind_screen(OffscreenScreen& screen) {
    // Does nothing for a screen that is not bound.
    if (screen.saved_binding == -1 || !fbo().BindFramebuffer) return;
    fbo().BindFramebuffer(GL_FRAMEBUFFER, GLuint(screen.saved_binding));
    screen.saved_binding = -1;
}

void delete_framebuffer(OffscreenScreen& screen) {
    if (have_framebuffers()) {
        // Unbinding first restores the previous framebuffer before this one is deleted.
        unbind_screen(screen);
        if (screen.framebuffer != 0) fbo().DeleteFramebuffers(1, &screen.framebuffer);
        if (screen.depth_buffer != 0) fbo().DeleteRenderbuffers(1, &screen.depth_buffer);
    }
    // The screen is reset even without framebuffer support, so its width and height read 0
    // afterwards.
    screen = OffscreenScreen{};
}

int32_t query_window_alpha_bits() {
    GLint bound = 0;
    // Binds framebuffer 0 so the query describes the window, then puts the old binding back.
    if (fbo().BindFramebuffer) glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    if (bound != 0) fbo().BindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0;
    // Core contexts dropped GL_ALPHA_BITS; SDL asks the window's framebuffer the way they allow.
    if (current_context_kind() == GlContextKind::kCompatibility) glGetIntegerv(GL_ALPHA_BITS, &bits);
    else SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &bits);
    if (bound != 0) fbo().BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    return int32_t(bits);
}

bool make_framebuffer(OffscreenScreen& screen, int32_t width, int32_t height, uint32_t texture,
                      bool with_depth) {
    // Any framebuffer the screen had is deleted first, and every failure path below leaves the
    // screen empty.
    delete_framebuffer(screen);
    if (width < 1 || height < 1) {
        write_log_format("can't create FBO for neg dims %dx%d\n", int(width), int(height));
        return false;
    }
    if (!have_framebuffers()) return false;
    GLuint framebuffer = 0;
    fbo().GenFramebuffers(1, &framebuffer);
    if (framebuffer == 0) {
        write_log("glGenFramebuffersExt failed\n");
        return false;
    }
    screen.framebuffer = framebuffer;
    bind_screen(screen);
    if (with_depth) {
        GLuint depth = 0;
        fbo().GenRenderbuffers(1, &depth);
        if (depth == 0) {
            write_log("glGenRenderbuffersExt failed\n");
            delete_framebuffer(screen);
            return false;
        }
        screen.depth_buffer = depth;
        fbo().BindRenderbuffer(GL_RENDERBUFFER, depth);
        // Drains pending errors so the next glGetError reports only the storage call.
        while (glGetError() != GL_NO_ERROR) {
        }
        fbo().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        // Depth formats are tried as 24, then 32, then 16, each only when the one before gave
        // GL_INVALID_ENUM.
        if (glGetError() == GL_INVALID_ENUM) {
            write_log("depth 24 failed, try 32\n");
            fbo().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32, width, height);
            if (glGetError() == GL_INVALID_ENUM) {
                write_log("depth 32 failed, try 16\n");
                fbo().RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            }
        }
        fbo().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // Level 0 of the caller's texture becomes colour attachment 0; the texture is not owned here,
    // and delete_framebuffer leaves it alone.
    fbo().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = fbo().CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        write_log_format("glBindRenderbufferExt failed %x\n", unsigned(status));
        delete_framebuffer(screen);
        return false;
    }
    // Unbinding on success restores the caller's binding; width and height are set only on this
    // path.
    unbind_screen(screen);
    screen.width = width;
    screen.height = height;
    return true;
}

bool read_texture_texels(uint32_t texture, int32_t width, int32_t height, uint8_t* texels) {
    if (texture == 0 || width <= 0 || height <= 0 || texels == nullptr) return false;
    OffscreenScreen temporary;
    if (!make_framebuffer(temporary, width, height, texture, false)) return false;
    // make_framebuffer leaves the framebuffer unbound, so it is bound again for the read.
    bind_screen(temporary);
    // Alignment 4 matches tightly packed RGBA rows, so texels needs width*height*4 bytes, bottom
    // row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    unbind_screen(temporary);
    delete_framebuffer(temporary);
    return true;
}

bool read_texture_texels(uint32_t texture, int32_t width, int32_t height, std::vector<uint8_t>& texels) {
    texels.clear();
    if (texture == 0 || width <= 0 || height <= 0) return false;
    // The buffer is sized for packed RGBA before the read, so 64x32 gives 8192 bytes; it is
    // emptied again if the read fails.
    texels.resize(size_t(width) * size_t(height) * 4);
    if (read_texture_texels(texture, width, height, texels.data())) return true;
    texels.clear();
    return false;
}

}  // namespace qnb
