// The display object: the main window's handle, its OpenGL context and the figures the
// drawing code reads (size, frame interval, alpha). Opening, switching and closing the window
// belong to the frame (frame/display.h); this layer only holds what they produce.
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
// Creates the display object (start-up); a second call returns the same one.
OpenGLVoredura& create_display();
// Deletes the display object and its OpenGL context; the window must be closed already.
void delete_display_object();

}  // namespace qnb
