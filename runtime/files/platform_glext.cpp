// The "GLEXT:" question, asked of the GL library and, with a context, of SDL's loader.
#include "runtime/files/platform_glext.h"

#include <SDL.h>

#include "runtime/os/dynamic_library.h"

namespace qnb {

namespace {
// The system's OpenGL library, as the window system loads it.
constexpr const char* kGlLibrary = "libGL.so.1";
}  // namespace

bool gl_entry_point_available(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    // Functions the library exports are there whether or not a window exists.
    if (os::Library library = os::loaded_library(kGlLibrary); library != nullptr) {
        void* symbol = os::library_symbol(library, name);
        os::close_library(library);
        if (symbol != nullptr) return true;
    }
    // Extension functions need the driver behind a current context.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GL_GetCurrentContext() == nullptr) return false;
    return SDL_GL_GetProcAddress(name) != nullptr;
}

}  // namespace qnb
