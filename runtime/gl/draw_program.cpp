// The 2D shader program: its source per context kind, compiling and linking it, the objects it
// draws with, and the two uniforms.
#include "runtime/gl/draw_program.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/core/diagnostics.h"
#include "runtime/gl/gl_api.h"
#include "runtime/gl/gl_entry_points.h"
#include "runtime/gl/texture_parameters.h"

namespace qnb {

namespace {

// The program's text, written once; the prefixes below define the words that differ.
constexpr const char* kVertexBody = R"(
ATTRIBUTE vec2 a_position;
ATTRIBUTE vec2 a_texture_position;
ATTRIBUTE vec4 a_colour;
uniform mat4 u_projection;
VARYING vec2 v_texture_position;
VARYING vec4 v_colour;
void main() {
    v_texture_position = a_texture_position;
    v_colour = a_colour;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    gl_PointSize = 1.0;
}
)";

// The fragment stage multiplies the vertex colour by the texel. It turns alpha into 8-bit steps,
// rounding half up, before comparing it with u_alpha_level. For example, alpha 0.5 gives
// floor(127.5 + 0.5) = 128, which a level of 128 discards and a level of 127 keeps. Since
// floor(...) is never below 0, a level of kNoAlphaTest discards nothing.
constexpr const char* kFragmentBody = R"(
uniform sampler2D u_texture;
uniform float u_alpha_level;
VARYING vec2 v_texture_position;
VARYING vec4 v_colour;
void main() {
    vec4 colour = v_colour * TEXTURE2D(u_texture, v_texture_position);
    if (floor(colour.a * 255.0 + 0.5) <= u_alpha_level) discard;
    FRAGMENT_COLOUR = colour;
}
)";

// Core contexts get GLSL 3.30 and ES 2 gets ES 1.00. Compatibility leaves the switch, and the
// return after it also answers any other value with 1.10.
const char* version_line(GlContextKind kind) {
    switch (kind) {
        case GlContextKind::kCore: return "#version 330 core\n";
        case GlContextKind::kEs2: return "#version 100\n";
        case GlContextKind::kCompatibility: break;
    }
    return "#version 110\n";
}

// These are the values the 2D layer last set. The flags record whether each value has reached the
// current context's program: a change or a new context clears them, and upload_draw_uniforms sets
// them. Until set, the values are the identity projection and no alpha test.
struct Uniforms {
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float alpha_level = kNoAlphaTest;
    bool projection_sent = false;
    bool reference_sent = false;
};
Uniforms g_uniforms;

// These are the objects made for the context numbered `generation`. `usable` is false when
// make_objects failed, and draw_objects then returns nullptr until the generation changes.
struct ContextObjects {
    uint32_t generation = 0;
    bool usable = false;
    DrawObjects objects;
};
ContextObjects g_context;

// Returns the shader name, or 0. On failure it logs the info log and deletes the shader; the
// zeroed buffer and the length one short of it keep the text terminated.
GLuint compile(GLenum stage, const std::string& source) {
    const GlEntryPoints& gl = gl_entry_points();
    const GLuint shader = gl.CreateShader(stage);
    if (shader == 0) return 0;
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[512] = {};
    gl.GetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    write_log_format("2D shader does not compile: %s\n", log);
    gl.DeleteShader(shader);
    return 0;
}

// Attribute locations are bound before linking, since a binding only takes effect at link time, so
// they match the constants draw_queue_gl.cpp points its arrays at. Returns 0 when either stage
// fails or the link fails.
GLuint link_program(GlContextKind kind) {
    const GlEntryPoints& gl = gl_entry_points();
    const GLuint vertex = compile(GL_VERTEX_SHADER, draw_vertex_shader_source(kind));
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, draw_fragment_shader_source(kind));
    GLuint program = 0;
    // A program is made only when both stages compiled; a stage that did compile is still deleted
    // below.
    if (vertex != 0 && fragment != 0) program = gl.CreateProgram();
    if (program != 0) {
        gl.AttachShader(program, vertex);
        gl.AttachShader(program, fragment);
        gl.BindAttribLocation(program, kPositionAttribute, "a_position");
        gl.BindAttribLocation(program, kTexturePositionAttribute, "a_texture_position");
        gl.BindAttribLocation(program, kColourAttribute, "a_colour");
        gl.LinkProgram(program);
        GLint ok = GL_FALSE;
        gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[512] = {};
            gl.GetProgramInfoLog(program, sizeof log - 1, nullptr, log);
            write_log_format("2D shader program does not link: %s\n", log);
            gl.DeleteProgram(program);
            program = 0;
        }
    }
    // The program keeps what it needs; the shader objects go with it.
    if (vertex != 0) gl.DeleteShader(vertex);
    if (fragment != 0) gl.DeleteShader(fragment);
    return program;
}

// Fills `o` for the current context; false makes draw_objects return nullptr for this context.
// Whatever was filled in before a failure stays in `o`.
bool make_objects(DrawObjects& o) {
    const GlEntryPoints& gl = gl_entry_points();
    const GlContextKind kind = current_context_kind();
    if (!gl.can_draw()) {
        write_log("the OpenGL driver lacks shaders or vertex buffers: 2D draws are not shown\n");
        return false;
    }
    o.program = link_program(kind);
    if (o.program == 0) return false;
    o.projection_location = gl.GetUniformLocation(o.program, "u_projection");
    o.alpha_level_location = gl.GetUniformLocation(o.program, "u_alpha_level");
    gl.UseProgram(o.program);
    // u_texture is set to unit 0 once, because a uniform keeps its value with the program and
    // draw_runs always selects GL_TEXTURE0.
    gl.Uniform1i(gl.GetUniformLocation(o.program, "u_texture"), 0);
    gl.UseProgram(0);
    GLuint buffers[2] = {0, 0};
    gl.GenBuffers(2, buffers);
    o.vertices = buffers[0];
    o.indices = buffers[1];
    if (kind == GlContextKind::kCore) {
        // A core context draws only with a vertex array bound, so without these two entry points
        // the context is not usable.
        if (gl.GenVertexArrays == nullptr || gl.BindVertexArray == nullptr) return false;
        GLuint array = 0;
        gl.GenVertexArrays(1, &array);
        o.vertex_array = array;
    }
    // When sampler objects are missing or cannot be made, nearest_sampler stays 0, and draw_runs
    // sets the texture's own filter to nearest instead.
    const bool samplers = kind == GlContextKind::kCore || gl_has_extension("GL_ARB_sampler_objects");
    if (samplers && gl.GenSamplers != nullptr && gl.BindSampler != nullptr && gl.SamplerParameteri != nullptr) {
        GLuint sampler = 0;
        gl.GenSamplers(1, &sampler);
        if (sampler != 0) {
            gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        o.nearest_sampler = sampler;
    }
    // One opaque white texel, so untextured runs multiply their vertex colour by 1. glTexImage2D
    // fills the texture bound to GL_TEXTURE_2D, taken to be the one just made. Its 4-byte row
    // meets the unpack alignment of 4.
    o.white_texture = new_texture(TextureWrap::kRepeat, TextureFilter::kNearest);
    const uint8_t white[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return o.vertices != 0 && o.indices != 0 && o.white_texture != 0;
}

}  // namespace

// An unchanged matrix is a no-op, so setting the same projection every frame uploads nothing. The
// comparison is bytewise.
void set_draw_projection(const float matrix[16]) {
    if (std::memcmp(matrix, g_uniforms.projection, sizeof g_uniforms.projection) == 0) return;
    std::memcpy(g_uniforms.projection, matrix, sizeof g_uniforms.projection);
    g_uniforms.projection_sent = false;
}

const float* draw_projection() { return g_uniforms.projection; }

// For example, reference 0.25 gives floor(63.75 + 0.5) = 64, reference 1.5 clamps to 255, and `on`
// false gives -1.
float alpha_test_level(bool on, float reference) {
    if (!on) return kNoAlphaTest;
    // NaN reads as 0, like any reference below the range.
    const float clamped = reference > 1.0f ? 1.0f : reference >= 0.0f ? reference : 0.0f;
    return std::floor(clamped * 255.0f + 0.5f);
}

// An equal level is a no-op, so the next flush sends nothing.
void set_draw_alpha_level(float level) {
    if (level == g_uniforms.alpha_level) return;
    g_uniforms.alpha_level = level;
    g_uniforms.reference_sent = false;
}

float draw_alpha_level() { return g_uniforms.alpha_level; }

// The version line and the attribute/varying words go in front of the shared body. Core uses
// in/out and the other kinds use attribute/varying.
std::string draw_vertex_shader_source(GlContextKind kind) {
    std::string source = version_line(kind);
    if (kind == GlContextKind::kCore) source += "#define ATTRIBUTE in\n#define VARYING out\n";
    else source += "#define ATTRIBUTE attribute\n#define VARYING varying\n";
    return source + kVertexBody;
}

// Core declares its own colour output. ES 2 adds its precision lines, then falls through to take
// the same words as compatibility, since GLSL 1.10 and ES 1.00 share varying, texture2D and
// gl_FragColor.
std::string draw_fragment_shader_source(GlContextKind kind) {
    std::string source = version_line(kind);
    switch (kind) {
        case GlContextKind::kCore:
            source += "out vec4 fragment_colour;\n#define VARYING in\n#define TEXTURE2D texture\n"
                      "#define FRAGMENT_COLOUR fragment_colour\n";
            break;
        case GlContextKind::kEs2:
            // Where the fragment stage has high precision it is used: colours interpolated and
            // multiplied at medium precision come out a step off in the last bit.
            source += "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\nprecision highp sampler2D;\n#else\nprecision mediump float;\n#endif\n";
            [[fallthrough]];
        case GlContextKind::kCompatibility:
            source += "#define VARYING varying\n#define TEXTURE2D texture2D\n#define FRAGMENT_COLOUR gl_FragColor\n";
            break;
    }
    return source + kFragmentBody;
}

// A new generation drops the texture parameters recorded for the old context, rebuilds every
// object and marks both uniforms unsent so the new program receives them. A failed context is not
// retried until the generation changes, which keeps the log to once per context.
const DrawObjects* draw_objects() {
    const uint32_t generation = draw_context_generation();
    if (generation != g_context.generation) {
        // Names of an earlier context mean nothing in this one.
        forget_all_texture_parameters();
        // The reset means fields make_objects does not set, such as vertex_array outside core,
        // hold no name from the old context.
        g_context = ContextObjects{};
        g_context.generation = generation;
        g_context.usable = make_objects(g_context.objects);
        g_uniforms.projection_sent = g_uniforms.reference_sent = false;
    }
    return g_context.usable ? &g_context.objects : nullptr;
}

// Uses g_context.objects without checking `usable`, so it belongs after draw_objects returned
// non-null and the program is in use. glUniform* writes to the program in use.
void upload_draw_uniforms() {
    const GlEntryPoints& gl = gl_entry_points();
    const DrawObjects& o = g_context.objects;
    if (!g_uniforms.projection_sent) {
        gl.UniformMatrix4fv(o.projection_location, 1, GL_FALSE, g_uniforms.projection);
        g_uniforms.projection_sent = true;
    }
    if (!g_uniforms.reference_sent) {
        gl.Uniform1f(o.alpha_level_location, g_uniforms.alpha_level);
        g_uniforms.reference_sent = true;
    }
}

}  // namespace qnb
