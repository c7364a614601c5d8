// OpenGL entry points above 1.1, fetched by name through SDL when a context starts: a Windows
// opengl32 exports only 1.1, so nothing newer is linked. Framebuffer objects take the core
// names where the context has them and the EXT names otherwise (same enums, same calls). A
// slot is null when the driver gives no such function; the draw path needs the OpenGL 2.0 /
// ES 2.0 set (shaders, buffers) and says so in the log when it is missing.
#pragma once

#include "runtime/gl/context_kind.h"
#include "runtime/gl/gl_api.h"

namespace qnb {

struct GlEntryPoints {
    // Textures and sampler objects (3.3 / ARB_sampler_objects; null on ES 2).
    PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
    PFNGLGENSAMPLERSPROC GenSamplers = nullptr;
    PFNGLBINDSAMPLERPROC BindSampler = nullptr;
    PFNGLSAMPLERPARAMETERIPROC SamplerParameteri = nullptr;
    // Which colour buffer read-backs read (1.0, but fetched like the rest: ES 2 and so WebGL 1
    // have no such call and read their one colour buffer; null there).
    void (APIENTRYP ReadBuffer)(GLenum mode) = nullptr;
    // Vertex buffers and vertex array objects (VAOs only on core contexts, which need one).
    PFNGLGENBUFFERSPROC GenBuffers = nullptr;
    PFNGLBINDBUFFERPROC BindBuffer = nullptr;
    PFNGLBUFFERDATAPROC BufferData = nullptr;
    PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
    PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray = nullptr;
    // Shaders and programs.
    PFNGLCREATESHADERPROC CreateShader = nullptr;
    PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
    PFNGLCOMPILESHADERPROC CompileShader = nullptr;
    PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
    PFNGLDELETESHADERPROC DeleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
    PFNGLATTACHSHADERPROC AttachShader = nullptr;
    PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
    PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
    PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC UseProgram = nullptr;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
    PFNGLUNIFORM1IPROC Uniform1i = nullptr;
    PFNGLUNIFORM1FPROC Uniform1f = nullptr;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;
    // Framebuffer objects (core or EXT names).
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
    // Extension names one by one (3.0; core contexts have no GL_EXTENSIONS string).
    PFNGLGETSTRINGIPROC GetStringi = nullptr;

    // Whether the shader draw path has every function it calls.
    bool can_draw() const;
    // Whether every framebuffer function is there.
    bool has_framebuffers() const;
};

GlEntryPoints& gl_entry_points();
// Fetches every entry point for a context of `kind` and `version` (major * 10 + minor), the
// current one; start_gl_context calls it.
void load_gl_entry_points(GlContextKind kind, int version);

}  // namespace qnb
