// Optional OpenGL entry points fetched by name when the driver offers their extension;
// null when absent (callers test before use).
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace qnb {

struct GlEntryPoints {
    // GL_ARB_multitexture and vertex buffers
    PFNGLACTIVETEXTUREARBPROC ActiveTextureARB = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC MultiTexCoord2fARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC ClientActiveTextureARB = nullptr;
    PFNGLGENBUFFERSARBPROC GenBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC BindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC BufferDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC DeleteBuffersARB = nullptr;
    PFNGLMAPBUFFERARBPROC MapBufferARB = nullptr;
    PFNGLUNMAPBUFFERARBPROC UnmapBufferARB = nullptr;
    PFNGLGETBUFFERPARAMETERIVARBPROC GetBufferParameterivARB = nullptr;
    // GL_ARB_fragment_program: shader objects
    PFNGLCREATEPROGRAMOBJECTARBPROC CreateProgramObjectARB = nullptr;
    PFNGLDELETEOBJECTARBPROC DeleteObjectARB = nullptr;
    PFNGLCREATESHADEROBJECTARBPROC CreateShaderObjectARB = nullptr;
    PFNGLSHADERSOURCEARBPROC ShaderSourceARB = nullptr;
    PFNGLCOMPILESHADERARBPROC CompileShaderARB = nullptr;
    PFNGLGETOBJECTPARAMETERIVARBPROC GetObjectParameterivARB = nullptr;
    PFNGLATTACHOBJECTARBPROC AttachObjectARB = nullptr;
    PFNGLGETINFOLOGARBPROC GetInfoLogARB = nullptr;
    PFNGLLINKPROGRAMARBPROC LinkProgramARB = nullptr;
    PFNGLUSEPROGRAMOBJECTARBPROC UseProgramObjectARB = nullptr;
    PFNGLGETUNIFORMLOCATIONARBPROC GetUniformLocationARB = nullptr;
    PFNGLUNIFORM1FARBPROC Uniform1fARB = nullptr;
    PFNGLUNIFORM1IARBPROC Uniform1iARB = nullptr;
    PFNGLGETATTRIBLOCATIONARBPROC GetAttribLocationARB = nullptr;
    PFNGLVERTEXATTRIB1FARBPROC VertexAttrib1fARB = nullptr;
    // GL_ARB_sampler_objects: sampling state apart from the texture's own parameters
    PFNGLGENSAMPLERSPROC GenSamplers = nullptr;
    PFNGLBINDSAMPLERPROC BindSampler = nullptr;
    PFNGLSAMPLERPARAMETERIPROC SamplerParameteri = nullptr;
};

GlEntryPoints& gl_entry_points();
// Fetches the entry points whose extensions the extension string names (plain substring
// search, as drivers list them).
void load_gl_entry_points(const char* extensions);

}  // namespace qnb
