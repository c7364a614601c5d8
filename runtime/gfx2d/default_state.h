// The OpenGL state the 2D drawing layer starts every frame from.
#pragma once

namespace qnb {

struct OpenGLVoredura;

// The 2D defaults: whole-window viewport, every cached switch known and off except the
// alpha test (greater than 0.05), white opaque colour, no texturing, no blending.
void reset_gl_state(OpenGLVoredura& display);

}  // namespace qnb
