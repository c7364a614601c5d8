// The one place the system's OpenGL headers come in. Every runtime file that speaks OpenGL
// includes this header instead of <GL/gl.h>: the functions it may call directly are those of
// OpenGL 1.1 (all a Windows opengl32 exports); everything newer is fetched by name at start-up
// (gl_entry_points.h). No prototypes beyond 1.1 are declared, so a direct call of a newer
// function does not compile.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>
