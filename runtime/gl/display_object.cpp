// The one display object of the process.
#include "runtime/gl/display_object.h"

#include <SDL.h>

#include <memory>

namespace qnb {

namespace {
// Owns the single display object; display() hands out a non-owning pointer to it.
std::unique_ptr<OpenGLVoredura> g_display;
}  // namespace

OpenGLVoredura* display() { return g_display.get(); }

OpenGLVoredura& create_display() {
    if (!g_display) g_display = std::make_unique<OpenGLVoredura>();
    return *g_display;
}

void delete_display_object() {
    if (!g_display) return;
    // The object holds the context only as a raw pointer, so it is deleted here before the object
    // goes.
    if (g_display->gl_context != nullptr) SDL_GL_DeleteContext(g_display->gl_context);
    g_display.reset();
}

}  // namespace qnb
