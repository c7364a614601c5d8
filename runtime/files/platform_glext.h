// Whether the OpenGL driver offers an entry point of a given name (for "GLEXT:").
#pragma once

namespace qnb {

// True when the GL library exports the function, or a current context resolves it.
bool gl_entry_point_available(const char* name);

}  // namespace qnb
