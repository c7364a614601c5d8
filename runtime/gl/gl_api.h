// The one place the system's OpenGL headers come in. Every runtime file that speaks OpenGL
// includes this header instead of <GL/gl.h>: the functions it may call directly are those of
// OpenGL 1.1 (all a Windows opengl32 exports); everything newer is fetched by name at start-up
// (gl_entry_points.h). glext.h declares types and enums only (GL_GLEXT_PROTOTYPES stays
// undefined), so most newer functions cannot be called directly; the few 1.2 and 1.3 ones that
// gl.h itself declares on some systems are not called either.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace qnb {

// A browser's WebGL 1 is OpenGL ES 2.0 and nothing else: there is no other kind to ask for.
#ifdef __EMSCRIPTEN__
inline constexpr bool kOnlyEs2Contexts = true;
#else
inline constexpr bool kOnlyEs2Contexts = false;
#endif

}  // namespace qnb
