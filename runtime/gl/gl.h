// The GL layer: the display object (the window's handle and its OpenGL context, as the frame
// opened them), the context kind, the cached OpenGL switches, the entry points above OpenGL 1.1,
// the 2D shader program, and the draw queue the 2D commands draw through. Everything that draws stands on it. Layer 3: uses core.
#pragma once

#include "runtime/gl/context_kind.h"        // GlContextKind, start_gl_context: which OpenGL the runtime draws on
#include "runtime/gl/display_object.h"      // OpenGLVoredura, display, create_display
#include "runtime/gl/draw_program.h"        // the 2D shader program and its two uniforms
#include "runtime/gl/draw_queue.h"          // flush: draw what the 2D commands queued (before own GL calls)
#include "runtime/gl/gl_entry_points.h"     // gl_entry_points: functions above OpenGL 1.1 fetched by name
#include "runtime/gl/gl_state.h"            // gl_enable_cached, gl_cached_state, gl_forget_cached_switches
#include "runtime/gl/texture_parameters.h"  // apply_texture_parameters: wrap and filter set on change
