// The display object: the one main window with its OpenGL context, windowed or fullscreen,
// and the commands that open, switch, hide and close it.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace qnb {

struct ProgramDescription;
using ProgramInstance = const ProgramDescription*;

// The orientation (quarter turns) lives in the 2D render state, gfx2d/render_state.h.
struct OpenGLVoredura {
    SDL_Window* window = nullptr;       // main window
    int32_t width = 0;                  // screen size: client size windowed, mode fullscreen
    int32_t height = 0;
    int32_t colour_bits = 0;            // depth asked of the pixel format and display mode
    uint8_t is_fullscreen = 0;          // 1 while a fullscreen display mode is in use
    int32_t multisample_count = 0;      // samples asked of a multisample format (0: none)
    ProgramInstance instance = nullptr; // the program the window belongs to
    void* gl_context = nullptr;         // SDL_GLContext, kept across window re-creation
    double next_frame_due = 0.0;        // frame pacing, ms on the timer's scale
    double frame_interval = 1000.0 / 60.0;
    uint8_t bgra_supported = 0;         // the driver accepts BGRA pixel data
    float current_alpha = 1.0f;         // alpha last set for drawing
    float alpha_reference = 0.05f;      // alpha-test reference value
};

// The display object of the running program; nullptr before start-up and after shutdown.
OpenGLVoredura* display();
// Creates the display object (start-up) and destroys it with its window and context.
OpenGLVoredura& create_display();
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

// Viewport over the whole window with the 2D projection (origin top left, y down).
void reset_window_viewport(OpenGLVoredura& display);

}  // namespace qnb
