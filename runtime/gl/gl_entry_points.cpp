// Entry points above OpenGL 1.1, fetched by name.
#include "runtime/gl/gl_entry_points.h"

#include <SDL.h>

#include <cstring>

namespace qnb {

// One table for the process; load_gl_entry_points overwrites it for each context.
GlEntryPoints& gl_entry_points() {
    static GlEntryPoints points;
    return points;
}

namespace {

// A name SDL cannot resolve leaves the slot null, which can_draw and has_framebuffers test.
template <typename Proc>
void fetch(Proc& slot, const char* name) {
    slot = reinterpret_cast<Proc>(SDL_GL_GetProcAddress(name));
}

// Framebuffer objects are core from OpenGL 3.0 and ES 2.0; older desktop contexts may have
// them as ARB_framebuffer_object (core names) or only as EXT_framebuffer_object.
bool framebuffers_by_core_names(GlContextKind kind, int version) {
    // ES 2, core and desktop versions from 30 up use the core names. Older compatibility contexts
    // use them only when the ARB extension is listed; otherwise they fall back to the EXT suffix.
    if (kind != GlContextKind::kCompatibility || version >= 30) return true;
    // This is a plain substring search of the extension string; a null string means EXT names.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
}

}  // namespace

// Every function the shader and buffer path calls must be present. Sampler and vertex-array
// functions are left out because make_objects checks them itself.
bool GlEntryPoints::can_draw() const {
    return GenBuffers && BindBuffer && BufferData && VertexAttribPointer && EnableVertexAttribArray &&
           DisableVertexAttribArray && CreateShader && ShaderSource && CompileShader && GetShaderiv &&
           GetShaderInfoLog && DeleteShader && CreateProgram && AttachShader && BindAttribLocation && LinkProgram &&
           GetProgramiv && GetProgramInfoLog && UseProgram && GetUniformLocation && Uniform1i && Uniform1f &&
           UniformMatrix4fv && ActiveTexture;
}

// The framebuffer path needs all ten functions, under whichever suffix they were fetched.
bool GlEntryPoints::has_framebuffers() const {
    return GenFramebuffers && BindFramebuffer && DeleteFramebuffers && CheckFramebufferStatus &&
           FramebufferTexture2D && GenRenderbuffers && BindRenderbuffer && DeleteRenderbuffers &&
           RenderbufferStorage && FramebufferRenderbuffer;
}

// The table is reset first, so no pointer from an earlier context survives a name not fetched now.
// ES 2 skips samplers, GetStringi and ReadBuffer, and only core fetches vertex arrays.
void load_gl_entry_points(GlContextKind kind, int version) {
    GlEntryPoints& gl = gl_entry_points();
    gl = GlEntryPoints{};
    fetch(gl.ActiveTexture, "glActiveTexture");
    if (kind != GlContextKind::kEs2) {
        fetch(gl.GenSamplers, "glGenSamplers");
        fetch(gl.BindSampler, "glBindSampler");
        fetch(gl.SamplerParameteri, "glSamplerParameteri");
        fetch(gl.GetStringi, "glGetStringi");
        fetch(gl.ReadBuffer, "glReadBuffer");
    }
    fetch(gl.GenBuffers, "glGenBuffers");
    fetch(gl.BindBuffer, "glBindBuffer");
    fetch(gl.BufferData, "glBufferData");
    fetch(gl.DeleteBuffers, "glDeleteBuffers");
    if (kind == GlContextKind::kCore) {
        fetch(gl.GenVertexArrays, "glGenVertexArrays");
        fetch(gl.BindVertexArray, "glBindVertexArray");
    }
    fetch(gl.VertexAttribPointer, "glVertexAttribPointer");
    fetch(gl.EnableVertexAttribArray, "glEnableVertexAttribArray");
    fetch(gl.DisableVertexAttribArray, "glDisableVertexAttribArray");
    fetch(gl.CreateShader, "glCreateShader");
    fetch(gl.ShaderSource, "glShaderSource");
    fetch(gl.CompileShader, "glCompileShader");
    fetch(gl.GetShaderiv, "glGetShaderiv");
    fetch(gl.GetShaderInfoLog, "glGetShaderInfoLog");
    fetch(gl.DeleteShader, "glDeleteShader");
    fetch(gl.CreateProgram, "glCreateProgram");
    fetch(gl.AttachShader, "glAttachShader");
    fetch(gl.BindAttribLocation, "glBindAttribLocation");
    fetch(gl.LinkProgram, "glLinkProgram");
    fetch(gl.GetProgramiv, "glGetProgramiv");
    fetch(gl.GetProgramInfoLog, "glGetProgramInfoLog");
    fetch(gl.DeleteProgram, "glDeleteProgram");
    fetch(gl.UseProgram, "glUseProgram");
    fetch(gl.GetUniformLocation, "glGetUniformLocation");
    fetch(gl.Uniform1i, "glUniform1i");
    fetch(gl.Uniform1f, "glUniform1f");
    fetch(gl.UniformMatrix4fv, "glUniformMatrix4fv");
    const bool core_names = framebuffers_by_core_names(kind, version);
    const char* suffix = core_names ? "" : "EXT";
    // At most 60 characters of the name are copied, leaving room for the three-letter suffix and
    // the terminator. For example, "glGenFramebuffers" becomes "glGenFramebuffersEXT", or stays as
    // it is when the suffix is empty.
    auto fetch_fbo = [suffix](auto& slot, const char* name) {
        char full[64];
        std::strncpy(full, name, sizeof full - 4);
        full[sizeof full - 4] = '\0';
        std::strcat(full, suffix);
        fetch(slot, full);
    };
    fetch_fbo(gl.GenFramebuffers, "glGenFramebuffers");
    fetch_fbo(gl.BindFramebuffer, "glBindFramebuffer");
    fetch_fbo(gl.DeleteFramebuffers, "glDeleteFramebuffers");
    fetch_fbo(gl.CheckFramebufferStatus, "glCheckFramebufferStatus");
    fetch_fbo(gl.FramebufferTexture2D, "glFramebufferTexture2D");
    fetch_fbo(gl.GenRenderbuffers, "glGenRenderbuffers");
    fetch_fbo(gl.BindRenderbuffer, "glBindRenderbuffer");
    fetch_fbo(gl.DeleteRenderbuffers, "glDeleteRenderbuffers");
    fetch_fbo(gl.RenderbufferStorage, "glRenderbufferStorage");
    fetch_fbo(gl.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
}

}  // namespace qnb
