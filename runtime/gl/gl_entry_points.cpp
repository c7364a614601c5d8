// Optional OpenGL entry points, fetched by name.
#include "runtime/gl/gl_entry_points.h"

#include <SDL.h>

#include <cstring>

namespace qnb {

GlEntryPoints& gl_entry_points() {
    static GlEntryPoints points;
    return points;
}

namespace {
template <typename Proc>
void fetch(Proc& slot, const char* name) {
    slot = reinterpret_cast<Proc>(SDL_GL_GetProcAddress(name));
}
}  // namespace

void load_gl_entry_points(const char* extensions) {
    GlEntryPoints& gl = gl_entry_points();
    gl = GlEntryPoints{};
    if (extensions == nullptr) return;
    if (std::strstr(extensions, "GL_ARB_multitexture")) {
        fetch(gl.ActiveTextureARB, "glActiveTextureARB");
        fetch(gl.MultiTexCoord2fARB, "glMultiTexCoord2fARB");
        fetch(gl.ClientActiveTextureARB, "glClientActiveTextureARB");
        fetch(gl.GenBuffersARB, "glGenBuffersARB");
        fetch(gl.BindBufferARB, "glBindBufferARB");
        fetch(gl.BufferDataARB, "glBufferDataARB");
        fetch(gl.DeleteBuffersARB, "glDeleteBuffersARB");
        fetch(gl.MapBufferARB, "glMapBufferARB");
        fetch(gl.UnmapBufferARB, "glUnmapBufferARB");
        fetch(gl.GetBufferParameterivARB, "glGetBufferParameterivARB");
    }
    if (std::strstr(extensions, "GL_ARB_fragment_program")) {
        fetch(gl.CreateProgramObjectARB, "glCreateProgramObjectARB");
        fetch(gl.DeleteObjectARB, "glDeleteObjectARB");
        fetch(gl.CreateShaderObjectARB, "glCreateShaderObjectARB");
        fetch(gl.ShaderSourceARB, "glShaderSourceARB");
        fetch(gl.CompileShaderARB, "glCompileShaderARB");
        fetch(gl.GetObjectParameterivARB, "glGetObjectParameterivARB");
        fetch(gl.AttachObjectARB, "glAttachObjectARB");
        fetch(gl.GetInfoLogARB, "glGetInfoLogARB");
        fetch(gl.LinkProgramARB, "glLinkProgramARB");
        fetch(gl.UseProgramObjectARB, "glUseProgramObjectARB");
        fetch(gl.GetUniformLocationARB, "glGetUniformLocationARB");
        fetch(gl.Uniform1fARB, "glUniform1fARB");
        fetch(gl.Uniform1iARB, "glUniform1iARB");
        fetch(gl.GetAttribLocationARB, "glGetAttribLocationARB");
        fetch(gl.VertexAttrib1fARB, "glVertexAttrib1fARB");
    }
    if (std::strstr(extensions, "GL_ARB_sampler_objects")) {
        fetch(gl.GenSamplers, "glGenSamplers");
        fetch(gl.BindSampler, "glBindSampler");
        fetch(gl.SamplerParameteri, "glSamplerParameteri");
    }
}

}  // namespace qnb
