// The OpenGL state the 2D drawing layer starts every frame from.
#pragma once

namespace qnb {

struct OpenGLVoredura;

// The 2D defaults: whole-window viewport, every cached switch the context has known and off, the
// 2D program's alpha test at greater than 0.05, no blending.
void reset_gl_state(OpenGLVoredura& display);

}  // namespace qnb
