// Sanitized test programs keep every library they load until the process ends. The OpenGL
// driver is loaded when a display opens and unloaded when it closes; memory that the driver's
// globals still held then looks leaked, and the leak report can no longer name the library
// the allocation came from, so no suppression could match it. Libraries stay loaded here, as
// they do in the runtime's own shutdown, which leaves the window system to the process exit.
// Linked into the test programs of the sanitized tree only.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept { return 0; }
