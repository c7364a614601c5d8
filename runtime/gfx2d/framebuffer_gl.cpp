// Framebuffer objects through the EXT entry points: fetching them, making, binding and
// deleting a screen's framebuffer.
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL2/SDL.h>

#include "runtime/core/diagnostics.h"
#include "runtime/gfx2d/offscreen_screen.h"

namespace qnb {

namespace {

struct FramebufferEntryPoints {
    PFNGLBINDRENDERBUFFEREXTPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSEXTPROC DeleteRenderbuffers = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC GenRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC RenderbufferStorage = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC BindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSEXTPROC DeleteFramebuffers = nullptr;
    PFNGLGENFRAMEBUFFERSEXTPROC GenFramebuffers = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC CheckFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DEXTPROC FramebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC FramebufferRenderbuffer = nullptr;
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVEXTPROC GetFramebufferAttachmentParameteriv = nullptr;
};

FramebufferEntryPoints g_fbo;
bool g_available = false;
bool g_forced_fallback = false;
OffscreenScreen g_screens[kScreenCount];
OffscreenScreen g_detached;

template <class T>
void fetch(T& slot, const char* name) {
    slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}

}  // namespace

OffscreenScreen& offscreen_screen(int32_t n) {
    if (n < 0 || n >= kScreenCount) {
        g_detached = OffscreenScreen{};
        return g_detached;
    }
    return g_screens[n];
}

void load_framebuffer_entry_points() {
    fetch(g_fbo.BindRenderbuffer, "glBindRenderbufferEXT");
    fetch(g_fbo.DeleteRenderbuffers, "glDeleteRenderbuffersEXT");
    fetch(g_fbo.GenRenderbuffers, "glGenRenderbuffersEXT");
    fetch(g_fbo.RenderbufferStorage, "glRenderbufferStorageEXT");
    fetch(g_fbo.BindFramebuffer, "glBindFramebufferEXT");
    fetch(g_fbo.DeleteFramebuffers, "glDeleteFramebuffersEXT");
    fetch(g_fbo.GenFramebuffers, "glGenFramebuffersEXT");
    fetch(g_fbo.CheckFramebufferStatus, "glCheckFramebufferStatusEXT");
    fetch(g_fbo.FramebufferTexture2D, "glFramebufferTexture2DEXT");
    fetch(g_fbo.FramebufferRenderbuffer, "glFramebufferRenderbufferEXT");
    fetch(g_fbo.GetFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameterivEXT");
    g_available = g_fbo.BindRenderbuffer && g_fbo.DeleteRenderbuffers && g_fbo.GenRenderbuffers &&
                  g_fbo.RenderbufferStorage && g_fbo.BindFramebuffer && g_fbo.DeleteFramebuffers &&
                  g_fbo.GenFramebuffers && g_fbo.CheckFramebufferStatus &&
                  g_fbo.FramebufferTexture2D && g_fbo.FramebufferRenderbuffer &&
                  g_fbo.GetFramebufferAttachmentParameteriv;
    if (!g_available) write_log("can't use framebuffer object\n");
}

bool framebuffers_available() { return g_available && !g_forced_fallback; }

void force_framebuffer_fallback(bool on) { g_forced_fallback = on; }

bool bind_screen(OffscreenScreen& screen) {
    if (!g_fbo.BindFramebuffer) return false;
    if (screen.saved_binding != -1) {
        write_log("Trying to rebind the same FBO again. Need to end first\n");
        return false;
    }
    GLint current = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &current);
    screen.saved_binding = current;
    g_fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, screen.framebuffer);
    return true;
}

void unbind_screen(OffscreenScreen& screen) {
    if (screen.saved_binding == -1 || !g_fbo.BindFramebuffer) return;
    g_fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(screen.saved_binding));
    screen.saved_binding = -1;
}

void delete_framebuffer(OffscreenScreen& screen) {
    if (g_available) {
        unbind_screen(screen);
        if (screen.framebuffer != 0) g_fbo.DeleteFramebuffers(1, &screen.framebuffer);
        if (screen.depth_buffer != 0) g_fbo.DeleteRenderbuffers(1, &screen.depth_buffer);
    }
    screen = OffscreenScreen{};
}

int32_t query_window_alpha_bits() {
    GLint bound = 0;
    if (g_fbo.BindFramebuffer) glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &bound);
    if (bound != 0) g_fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    if (bound != 0) g_fbo.BindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(bound));
    return int32_t(bits);
}

bool make_framebuffer(OffscreenScreen& screen, int32_t width, int32_t height, uint32_t texture,
                      bool with_depth) {
    delete_framebuffer(screen);
    if (width < 1 || height < 1) {
        write_log_format("can't create FBO for neg dims %dx%d\n", int(width), int(height));
        return false;
    }
    if (!g_fbo.GenFramebuffers || !g_fbo.BindFramebuffer || !g_fbo.RenderbufferStorage) return false;
    GLuint framebuffer = 0;
    g_fbo.GenFramebuffers(1, &framebuffer);
    if (framebuffer == 0) {
        write_log("glGenFramebuffersExt failed\n");
        return false;
    }
    screen.framebuffer = framebuffer;
    bind_screen(screen);
    if (with_depth) {
        GLuint depth = 0;
        g_fbo.GenRenderbuffers(1, &depth);
        if (depth == 0) {
            write_log("glGenRenderbuffersExt failed\n");
            delete_framebuffer(screen);
            return false;
        }
        screen.depth_buffer = depth;
        g_fbo.BindRenderbuffer(GL_RENDERBUFFER_EXT, depth);
        while (glGetError() != GL_NO_ERROR) {
        }
        g_fbo.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
        if (glGetError() == GL_INVALID_ENUM) {
            write_log("depth 24 failed, try 32\n");
            g_fbo.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT32, width, height);
            if (glGetError() == GL_INVALID_ENUM) {
                write_log("depth 32 failed, try 16\n");
                g_fbo.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT16, width, height);
            }
        }
        g_fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
    }
    g_fbo.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, texture, 0);
    const GLenum status = g_fbo.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) {
        write_log_format("glBindRenderbufferExt failed %x\n", unsigned(status));
        delete_framebuffer(screen);
        return false;
    }
    unbind_screen(screen);
    screen.width = width;
    screen.height = height;
    return true;
}

}  // namespace qnb
