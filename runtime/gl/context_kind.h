// The three kinds of OpenGL context the runtime draws on, chosen at start-up: compatibility
// (the default on desktop), 3.3 core, and OpenGL ES 2.0 (what a browser's WebGL 1 gives). The
// 2D path is the same shader program on all three; what differs is asked here.
#pragma once

#include <cstdint>

namespace qnb {

enum class GlContextKind : uint8_t { kCompatibility, kCore, kEs2 };

// "compat", "core" or "es2"; false (and `out` unchanged) for anything else.
bool parse_context_kind(const char* name, GlContextKind* out);
const char* context_kind_name(GlContextKind kind);
// The kind tried when `kind` cannot be had: compat, core, ES 2, and round again.
GlContextKind next_context_kind(GlContextKind kind);
// The kind the environment variable QUENBIT_GL names, else `fallback`; ES 2 where that is the
// only kind (the browser).
GlContextKind context_kind_from_environment(GlContextKind fallback);

// Sets SDL's profile and version attributes for a context of `kind` (before it is made).
void set_context_kind_attributes(GlContextKind kind);

// After a new context of `kind` was made current: records the kind, fetches the entry points and
// begins a new generation (draw_context_generation), for which the draw program, buffers and
// recorded texture parameters are made afresh. A context kept for a new window is not started
// again.
void start_gl_context(GlContextKind kind);
GlContextKind current_context_kind();
uint32_t draw_context_generation();
// The context's OpenGL version as major * 10 + minor (ES: the ES version), 0 before a start.
int gl_version();
// Whether the current context names this extension (whole word; core contexts list them one
// by one).
bool gl_has_extension(const char* name);

}  // namespace qnb
