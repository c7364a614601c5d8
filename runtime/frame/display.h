// The display object: the one main window with its OpenGL context, windowed or fullscreen,
// and the commands that open, switch, hide and close it.
#pragma once

#include "runtime/gl/display_object.h"  // OpenGLVoredura, display, create_display

namespace qnb {

// Closes the window (close_display) and deletes the display object with its context.
void destroy_display();

// Creates the window and its OpenGL context; false when either cannot be had (the reason is
// in SDL_GetError()). The fullscreen flag is accepted and not used: start-up switches after.
bool open_display(OpenGLVoredura& display, ProgramInstance instance, int width, int height,
                  int colour_bits, int frame_rate, int multisample_count, int fullscreen);
// Windowed at the current size, centred in the work area, not resizable. Returns 1.
int set_windowed(OpenGLVoredura& display);
// Fullscreen at the current size; on failure "No Fullscreen Mode available" and windowed.
bool set_fullscreen(OpenGLVoredura& display);
// Sets each nonzero size, then fullscreen or windowed.
void set_display_mode(OpenGLVoredura& display, int width, int height, int colour_bits,
                      int fullscreen);
// The program's resolution/fullscreen command.
void set_screen(int width, int height, int fullscreen);
// Sets width and height and resets the viewport, without touching the window.
void set_screen_size(OpenGLVoredura& display, int width, int height);
// Leaves fullscreen, hides the window and pumps the messages once. Returns 1.
int hide_display(OpenGLVoredura& display);
// Frees the sprites, leaves fullscreen, releases the context and destroys the window.
void close_display(OpenGLVoredura& display);

// Whole-word search of the extension list of the current context.
bool has_wgl_extension(const char* name);
// Whole-word search in a blank-separated list: name counts at the start or after a blank,
// and before the end or a blank.
bool has_extension_word(const char* list, const char* name);

// Desktop size read when the window was last opened.
void get_desktop_size(double& width, double& height);
void get_desktop_size(int& width, int& height);
// 1 while the display runs fullscreen, 0 otherwise.
int is_fullscreen_mode();

}  // namespace qnb
