// The one shader program every 2D draw goes through, on each context kind: position, texture
// position and colour in; a projection (orientation and viewport) and an alpha-test reference as
// uniforms; colour times texture out, fragments whose alpha is at or below the reference
// discarded. Untextured
// runs sample a 1 x 1 white texture, so the same program serves them.
//
// The projection and the reference are the only uniforms. They are set here by the 2D layer
// and reach OpenGL at the next flush; whatever sets them flushes first (they are part of no
// queued run), so a change never lands between two draws of one flush.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/gl/context_kind.h"

namespace qnb {

// Alpha-test level for "no test": no alpha is at or below it.
inline constexpr float kNoAlphaTest = -1.0f;
// The level the program compares a fragment's alpha with, both in the framebuffer's 8-bit steps
// (round(alpha * 255)), as the fixed-function test compared them: the reference clamped to
// [0, 1] and rounded; kNoAlphaTest when the test is off.
float alpha_test_level(bool on, float reference);

// Column-major 4 x 4 projection from the draw coordinates to clip space.
void set_draw_projection(const float matrix[16]);
const float* draw_projection();
// Fragments whose alpha, in 8-bit steps, is at or below `level` (from alpha_test_level) are
// discarded.
void set_draw_alpha_level(float level);
float draw_alpha_level();

// The shader sources for a context kind: one text, with the version line, precision and the
// few words that differ between GLSL 1.10, 3.30 core and ES 1.00 put in front.
std::string draw_vertex_shader_source(GlContextKind kind);
std::string draw_fragment_shader_source(GlContextKind kind);

// Attribute locations the program binds.
inline constexpr unsigned kPositionAttribute = 0;
inline constexpr unsigned kTexturePositionAttribute = 1;
inline constexpr unsigned kColourAttribute = 2;

// What the current context's draw path is made of (made on first use in each context).
struct DrawObjects {
    uint32_t program = 0;
    uint32_t vertices = 0;         // streamed vertex buffer
    uint32_t indices = 0;          // streamed index buffer
    uint32_t vertex_array = 0;     // core contexts only
    uint32_t white_texture = 0;    // 1 x 1 opaque white, for untextured runs
    uint32_t nearest_sampler = 0;  // for runs sampling texel centres; 0 without sampler objects
    int projection_location = -1;
    int alpha_level_location = -1;
};

// The current context's objects, made when the context is new; nullptr when the context cannot
// run the program (logged once per context).
const DrawObjects* draw_objects();
// Sends the uniforms that changed since they last reached the program, which must be in use.
void upload_draw_uniforms();

}  // namespace qnb
